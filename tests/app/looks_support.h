#pragma once
// Every window of the program, built over one small data folder, and what a
// person sees of it: desktop palettes, the contrast of the texts drawn, and
// the grab of a window.

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QStyle>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/mainwindow.h"
#include "app/screenopener.h"
#include "app/screenregistry.h"
#include "common/screenid.h"
#include "common/windows/screenwindow.h"
#include "invoices/invoicefixture_support.h"
#include "shell/windows/loginwindow.h"
#include "support/guikeys.h"

namespace zandrel::testing {

// The palette of a dark desktop theme: light texts on dark windows and boxes.
inline QPalette darkDesktopPalette() {
    QPalette p;
    const QColor window(0x35, 0x35, 0x35), base(0x23, 0x23, 0x23), text(0xf0, 0xf0, 0xf0);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    p.setColor(QPalette::Midlight, QColor(0x42, 0x42, 0x42));
    p.setColor(QPalette::Mid, QColor(0x2b, 0x2b, 0x2b));
    p.setColor(QPalette::Dark, QColor(0x1e, 0x1e, 0x1e));
    p.setColor(QPalette::Shadow, QColor(0x14, 0x14, 0x14));
    p.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(0x2a, 0x82, 0xda));
    p.setColor(QPalette::ToolTipBase, window);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(0x9a, 0x9a, 0x9a));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    return p;
}

// The looks every window is checked under: the style's own light palette
// and a dark desktop's.
struct DesktopLook {
    const char* name;  // "default", "dark"
    QPalette palette;
};
inline std::vector<DesktopLook> desktopLooks() {
    return {{"default", QApplication::style()->standardPalette()}, {"dark", darkDesktopPalette()}};
}

// A control as a failure names it: its control name, else its objectName,
// else its class.
inline std::string describe(const QWidget* widget) {
    const QString name =
        widget->accessibleDescription().isEmpty() ? widget->objectName() : widget->accessibleDescription();
    return (name.isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : name).toStdString();
}

// Faults found, one a line, for a failure's message.
inline std::string faultLines(const std::vector<std::string>& faults) {
    std::string all;
    for (const auto& fault : faults) all += fault + "\n";
    return all;
}

// The application's palette for as long as it lives; the one before after.
class DesktopPalette {
public:
    explicit DesktopPalette(const QPalette& palette) : before_(QApplication::palette()) {
        QApplication::setPalette(palette);
    }
    ~DesktopPalette() { QApplication::setPalette(before_); }

private:
    QPalette before_;
};

// The contrast ratio of two colours, as WCAG defines it: 1 to 21.
inline double contrastRatio(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            v /= 255.0;
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of the text drawn in `area` of a grab: the area's most common
// colour is its background, and the colour that stands out most from it is
// the text's (a glyph's inside, not its smoothed edge).
inline double shownContrast(const QImage& image, const QRect& area) {
    std::map<QRgb, int> counts;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) ++counts[image.pixel(x, y) | 0xff000000u];
    if (counts.empty()) return 0;
    QRgb background = counts.begin()->first;
    for (const auto& [colour, count] : counts)
        if (count > counts[background]) background = colour;
    double most = 1;
    for (const auto& [colour, count] : counts) most = std::max(most, contrastRatio(QColor(background), QColor(colour)));
    return most;
}

// One window of the program as a test builds it.
struct ProgramWindow {
    std::string name;  // the form's name, "Form8"
    std::function<std::unique_ptr<QWidget>()> make;
};

// On an invoice window: party 1, then item `code` with the quantity 2, its
// price not yet typed, so that no line is committed.
inline void typeALineUpToItsPrice(QWidget& window, const QString& code) {
    typeAndEnter(window, "1");
    findControl<QLineEdit>(window, "no_19")->setFocus(Qt::MouseFocusReason);
    typeAndEnter(window, code);
    typeAndEnter(window, "2");
}

// A data folder with a logged-in accountant, a category, an item, a supplier
// and a customer, and every window of the program over it: the main window,
// the login, and each screen the main window's opener builds, so that a
// screen added to the opener joins every test that walks this list.
class ProgramWindows {
public:
    ProgramWindows() : screens_(*files.store, files.context, mainScreen) {
        files.addCategory(7, "مشروبات");
        files.addItem(1201, "عصير برتقال طبيعي", 7, 1, {{0, 24}});
        files.addParty(DataFile::Suppliers, "شركة التوريدات المتحدة", {1500, 750, 0});
        files.addParty(DataFile::Customers, "مؤسسة النور التجارية", {300, 125.5, 0});
        mainScreen.fr = "الفرع الرئيسي";
        mainScreen.mh = "سالم";
    }

    std::vector<ProgramWindow> all() {
        std::vector<ProgramWindow> windows{
            {"Form1", [this] { return std::make_unique<MainWindow>(*files.store, files.context, mainScreen); }},
            {"Form11",
             [this] { return std::make_unique<LoginWindow>(*files.store, files.context, mainScreen, nullptr); }},
        };
        // Every screen of the registry that has a window of its own.
        for (const ScreenRow& row : screenRows()) {
            const ScreenId screen = row.id;
            // A settlement opens for a party of its list: the first one.
            const bool settlement = screen == ScreenId::SupplierSettlement || screen == ScreenId::CustomerSettlement;
            const ScreenRequest request{screen, mainScreen.fr, mainScreen.mh, settlement ? 1 : 0,
                                        settlement ? "الطرف الاول" : ""};
            std::unique_ptr<ScreenWindow> probe = screens_.create(request, nullptr);
            if (!probe) continue;
            windows.push_back({probe->objectName().toStdString(), [this, request] {
                                   return std::unique_ptr<QWidget>(screens_.create(request, nullptr));
                               }});
        }
        return windows;
    }

    // The window of the form named `form` ("Form7"), as type W; null when no
    // window of that name and type exists.
    template <class W>
    std::unique_ptr<W> make(const std::string& form) {
        for (auto& window : all()) {
            if (window.name != form) continue;
            std::unique_ptr<QWidget> made = window.make();
            if (auto* typed = dynamic_cast<W*>(made.get())) {
                made.release();
                return std::unique_ptr<W>(typed);
            }
        }
        return nullptr;
    }
    // The screen window of the form named `form`, shown and active; null,
    // with a failure, when there is none.
    std::unique_ptr<ScreenWindow> shown(const std::string& form) {
        std::unique_ptr<ScreenWindow> window = make<ScreenWindow>(form);
        if (!window) {
            ADD_FAILURE() << "no screen window " << form;
            return nullptr;
        }
        window->show();
        activate(*window);
        return window;
    }

    InvoiceFiles files;
    MainScreen mainScreen;

private:
    AppScreens screens_;
};

}  // namespace zandrel::testing
