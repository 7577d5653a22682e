// Qt's Arabic translation gives the standard buttons their Arabic captions,
// and the program's icon draws.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>

#include "app/desktop.h"
#include "support/guiapp.h"

namespace zandrel {
namespace {

TEST(Desktop, QtsArabicTranslationCaptionsTheStandardButtons) {
    ASSERT_TRUE(loadQtArabic(*qApp)) << "qtbase_ar.qm is not installed";
    // The box is never shown: its buttons exist once the constructor has the flags, so button()
    // finds each of the three below.
    QMessageBox box(QMessageBox::Question, QStringLiteral("رساله"), QStringLiteral("نص"),
                    QMessageBox::Ok | QMessageBox::Yes | QMessageBox::No);
    const struct {
        QMessageBox::StandardButton button;
        const char* caption;
    } cases[] = {
        {QMessageBox::Ok, "موافق"},
        {QMessageBox::Yes, "نعم"},
        {QMessageBox::No, "لا"},
    };
    for (const auto& c : cases) {
        QString caption = box.button(c.button)->text();
        // Qt marks a caption's shortcut letter with "&", which would make "&نعم" differ from
        // "نعم".
        caption.remove(QLatin1Char('&'));
        EXPECT_EQ(caption.toStdString(), c.caption);
    }
}

TEST(Desktop, TheProgramsIconDrawsAtEverySizeADesktopAsksFor) {
    const QIcon icon = programIcon();
    ASSERT_FALSE(icon.isNull());
    for (const int side : {16, 32, 48, 256}) {
        SCOPED_TRACE(side);
        // An icon may return a smaller pixmap than asked for, or an empty one when nothing can
        // draw it, so the width is checked before any pixel is read.
        const QImage image = icon.pixmap(side).toImage();
        ASSERT_EQ(image.width(), side) << "no SVG icon engine: install libqt6svg6";
        // The rounded square fills the middle; the corners stay clear.
        EXPECT_GT(qAlpha(image.pixel(side / 2, side / 4)), 200);
        // The limits leave room for smoothed edges: at 16 the points read are (8, 4) and (0, 0),
        // with alpha running from 0 to 255.
        EXPECT_LT(qAlpha(image.pixel(0, 0)), 50);
    }
}

}  // namespace
}  // namespace zandrel
