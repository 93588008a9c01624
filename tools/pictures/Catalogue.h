#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <vector>

namespace pictures {

// One file of the resources: its name, its bytes as written, and the picture
// as a viewer shows it (for the contact sheet).
struct PictureFile {
    QString name;
    QByteArray bytes;
    QImage preview;
};

std::vector<PictureFile> drawCatalogue();

// The resource collection that compiles the files into the program under the
// prefix /pictures, each under its own file name.
QByteArray resourceCollection(const std::vector<PictureFile>& files, const QString& folder);

// Every picture at its own size and four times enlarged, on grey, with names.
QImage contactSheet(const std::vector<PictureFile>& files);

}  // namespace pictures
