#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/scenario/FailureScene.h"

// Bold letters of the black screen and the awareness page as they are drawn,
// on a screen of the scale the test runs at (QT_SCALE_FACTOR).
namespace {

using scenario::FailureScene;

constexpr QRgb kGreen = 0xFF00FF00;

qreal deviceRatio() {
    return QGuiApplication::primaryScreen()->devicePixelRatio();
}

// The label as it paints itself, alone, at the screen's device pixels.
QImage pictureOf(forms::Label& label) {
    return label.widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// `text` as a label draws it in a box with room to spare.
QImage drawnFreely(const QFont& font, const QString& text) {
    QLabel label;
    label.setTextFormat(Qt::PlainText);
    label.setWordWrap(true);
    label.setMargin(0);
    label.setIndent(0);
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label.setFont(font);
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgb(kGreen));
    label.setPalette(palette);
    label.setText(text);
    const QFontMetrics metrics(font);
    label.resize(metrics.horizontalAdvance(text) * 2 + 20, metrics.height() * 2);
    return label.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

int inkCount(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += image.pixel(x, y) == kGreen ? 1 : 0;
        }
    }
    return count;
}

// The width of a typical stroke: the median length of the runs of ink along
// the rows of pixels.
int strokeWidth(const QImage& image) {
    std::vector<int> runs;
    for (int y = 0; y < image.height(); ++y) {
        int run = 0;
        for (int x = 0; x <= image.width(); ++x) {
            if (x < image.width() && image.pixel(x, y) == kGreen) {
                ++run;
            } else if (run > 0) {
                runs.push_back(run);
                run = 0;
            }
        }
    }
    if (runs.empty()) {
        return 0;
    }
    std::nth_element(runs.begin(), runs.begin() + runs.size() / 2, runs.end());
    return runs[runs.size() / 2];
}

class BoldLetters : public FailureScene {
protected:
    void SetUp() override {
        FailureScene::SetUp();
        // The 2x run must draw at twice the pixels, not fall back to 1x.
        ASSERT_EQ(deviceRatio(), qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble());
    }

    void showTypedMessage() {
        inHandler([] {
            frmBlack->Show();
            for (forms::Label* letter : typedLetters()) {
                letter->Visible = true;
            }
        });
    }

    static std::vector<forms::Label*> typedLetters() {
        return {&frmBlack->Label1,  &frmBlack->Label2,  &frmBlack->Label3,  &frmBlack->Label4,
                &frmBlack->Label5,  &frmBlack->Label6,  &frmBlack->Label7,  &frmBlack->Label8,
                &frmBlack->Label9,  &frmBlack->Label10, &frmBlack->Label11, &frmBlack->Label12,
                &frmBlack->Label13, &frmBlack->Label14, &frmBlack->Label15, &frmBlack->Label16,
                &frmBlack->Label17, &frmBlack->Label18, &frmBlack->Label19, &frmBlack->Label20,
                &frmBlack->Label21, &frmBlack->Label22, &frmBlack->Label23, &frmBlack->Label24,
                &frmBlack->Label25, &frmBlack->Label26};
    }
};

struct Specimen {
    const char* name;
    std::function<forms::Label&()> label;  // shown, bold as designed
    forms::Font regular;                   // the same face and size, regular
    int extraStroke;                       // pixels at 1x that bold adds to a stroke
};

void PrintTo(const Specimen& s, std::ostream* out) {
    *out << s.name;
}

class BoldStroke : public BoldLetters, public ::testing::WithParamInterface<Specimen> {};

// Bold strokes are wider than the regular strokes of the same face and size,
// by the emboldening of that size, and by no more: a second emboldening on
// top (the toolkit's own) would show as a wider stroke.
TEST_P(BoldStroke, IsWiderThanTheRegularWeightByTheEmboldening) {
    showTypedMessage();
    inHandler([] { frmAbt->Show(); });
    forms::Label& label = GetParam().label();
    const int bold = strokeWidth(pictureOf(label));
    const int regular =
        strokeWidth(drawnFreely(GetParam().regular.toQFont(), label.Caption().trimmed()));
    ASSERT_GT(regular, 0);
    EXPECT_EQ(bold - regular, qRound(GetParam().extraStroke * deviceRatio()))
        << "bold " << bold << " px, regular " << regular << " px";
}

INSTANTIATE_TEST_SUITE_P(
    Faces, BoldStroke,
    ::testing::Values(Specimen{"TypedT",
                               []() -> forms::Label& { return frmBlack->Label1; },
                               {.Name = "MS Sans Serif", .Size = 24},
                               1},
                      Specimen{"AwarenessTitle",
                               []() -> forms::Label& { return frmAbt->Label1; },
                               {.Name = "Monotype Corsiva", .Size = 36, .Italic = true},
                               2}),
    [](const auto& info) { return std::string(info.param.name); });

// Each typed letter is a label of its own at a fixed left: its bold glyph
// must show whole within the label, and must not run into another letter.
TEST_F(BoldLetters, TheTypedMessageShowsEveryLetterWholeAndApart) {
    showTypedMessage();
    const std::vector<forms::Label*> letters = typedLetters();
    const QSize row = frmBlack->frmMain.widget()->size() * deviceRatio();
    std::vector<int> letterAt(static_cast<std::size_t>(row.width() * row.height()), 0);
    std::set<std::pair<int, int>> overlaps;
    for (int number = 1; number <= static_cast<int>(letters.size()); ++number) {
        forms::Label& letter = *letters[static_cast<std::size_t>(number - 1)];
        const QImage picture = pictureOf(letter);
        EXPECT_EQ(inkCount(picture),
                  inkCount(drawnFreely(letter.widget()->font(), letter.Caption())))
            << "letter " << number << " \"" << letter.Caption().toStdString()
            << "\" is cut off by its label";
        const QPoint origin = letter.widget()->pos() * deviceRatio();
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QPoint at = origin + QPoint(x, y);
                if (picture.pixel(x, y) != kGreen || !QRect(QPoint(), row).contains(at)) {
                    continue;
                }
                int& owner = letterAt[static_cast<std::size_t>(at.y() * row.width() + at.x())];
                if (owner != 0) {
                    overlaps.insert({owner, number});
                }
                owner = number;
            }
        }
    }
    QStringList overlapping;
    for (const auto& [left, right] : overlaps) {
        overlapping << QString("%1+%2").arg(left).arg(right);
    }
    EXPECT_EQ(overlapping.join(' ').toStdString(), "") << "letters that share pixels";
}

// The title stays one line, whole within its label.
TEST_F(BoldLetters, TheAwarenessTitleShowsWholeOnOneLine) {
    inHandler([] { frmAbt->Show(); });
    forms::Label& title = frmAbt->Label1;
    const QImage picture = pictureOf(title);
    EXPECT_EQ(inkCount(picture), inkCount(drawnFreely(title.widget()->font(), title.Caption())));
    int top = picture.height();
    int bottom = -1;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) == kGreen) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    EXPECT_LE(bottom - top + 1, QFontMetrics(title.widget()->font()).height() * deviceRatio())
        << "the title wraps";
}

}  // namespace
