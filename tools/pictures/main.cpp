/*
 * Command-line tool that draws every picture of the catalogue and writes them under a resources
 * folder, then a Qt resource collection listing them and, with --sheet, a contact sheet. A file
 * that cannot be written is reported and remembered, but the others are still written; the exit
 * code is 1 if anything failed.
 */
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <exception>

#include "tools/pictures/Catalogue.h"

namespace {

// A short write counts as a failure, as does a failed open.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "draw-pictures: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace

// Draws every picture into <resources>/pictures and writes
// <resources>/pictures.qrc; optionally a contact sheet of them all.
int main(int argc, char* argv[]) {
    // Only off-screen drawing happens here; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Constructed after the platform variable is set, as the application picks its platform plugin
    // here; the fonts and images drawn later need it to exist.
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Draws the program's pictures, icons and pointer.");
    parser.addHelpOption();
    parser.addPositionalArgument("resources", "The resources folder to write into.");
    parser.addOption({"sheet", "Also write a contact sheet of all pictures to <png>.", "png"});
    parser.process(app);
    // showHelp prints the usage and ends the process with code 2.
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    const QDir resources(parser.positionalArguments().first());
    if (!resources.mkpath("pictures")) {
        std::fprintf(stderr, "draw-pictures: cannot create %s/pictures\n",
                     qPrintable(resources.path()));
        return 1;
    }
    std::vector<pictures::PictureFile> files;
    try {
        // Any exception while drawing, such as textPath's missing font, ends the run before a
        // single picture is written.
        files = pictures::drawCatalogue();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "draw-pictures: %s\n", e.what());
        return 1;
    }
    bool ok = true;
    for (const auto& file : files)
        ok = writeFile(resources.filePath("pictures/" + file.name), file.bytes) && ok;
    ok = writeFile(resources.filePath("pictures.qrc"),
                   pictures::resourceCollection(files, "pictures")) &&
         ok;
    if (parser.isSet("sheet")) {
        const QString sheet = parser.value("sheet");
        if (!pictures::contactSheet(files).save(sheet, "png")) {
            std::fprintf(stderr, "draw-pictures: cannot write %s\n", qPrintable(sheet));
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
