// Figures as a person reads them in every window: whole up to
// 999,999,999.99 in every cell, label and box that shows one, the minus sign
// before the digits, and a figure too wide for its place shortened to its
// start and "…" with its whole value in its tooltip and its accessible name.

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAccessible>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/windows/documentprinter.h"
#include "common/windows/figures.h"
#include "common/windows/gridscreen.h"
#include "common/windows/pagedlistview.h"
#include "common/windows/qttext.h"
#include "common/windows/widgets.h"
#include "looks_support.h"
#include "support/guiapp.h"
#include "support/tempdir.h"
#include "tools/windows/reorderlistwindow.h"

namespace zandrel {
namespace {

using testing::ProgramWindows;

// What the windows show: plain and money forms of the widest figure, a
// negative one and a fraction.
const std::vector<std::string> kFigures = {"999999999.99", "999,999,999.99", "-999999999.99", "-999,999,999.99", "-43",
                                           "67.2"};

// The pixels a box's text has: its frame and padding (three pixels a side
// under the program's style) and the two pixels QLineEdit keeps inside them.
int textRoom(const QLineEdit* box) { return box->width() - 2 * (3 + 2); }

// Whether `widget` (a figure label or a box) shows `figure` whole; says why
// not through `fault`.
bool showsWhole(QWidget* widget, const std::string& figure, std::string& fault) {
    if (auto* box = qobject_cast<QLineEdit*>(widget)) {
        // A box shows a figure in plain form, never grouped.
        if (figure.find(',') != std::string::npos) return true;
        showText(box, figure);
        const int width = box->fontMetrics().horizontalAdvance(box->text());
        fault = std::to_string(width) + " px in " + std::to_string(textRoom(box));
        return box->text() == toQt(figure) && width <= textRoom(box) && box->toolTip().isEmpty();
    }
    auto* label = dynamic_cast<FigureLabel*>(widget);
    if (!label) {
        fault = "not a figure label";
        return false;
    }
    showText(label, figure);
    const int width = label->fontMetrics().horizontalAdvance(label->text());
    fault = std::to_string(width) + " px in " + std::to_string(label->textRoom());
    return width <= label->textRoom() && label->toolTip().isEmpty();
}

// The controls of each window that show a figure, by control name; "%" is
// replaced by each row number below `rows`.
struct FigurePlaces {
    const char* form;
    std::vector<std::string> names;
    int rows = 0;
};

std::vector<std::string> expand(const FigurePlaces& places) {
    std::vector<std::string> names;
    for (const std::string& name : places.names) {
        const std::size_t at = name.find('%');
        if (at == std::string::npos) {
            names.push_back(name);
            continue;
        }
        for (int r = 0; r < places.rows; ++r)
            names.push_back(name.substr(0, at) + std::to_string(r) + name.substr(at + 1));
    }
    return names;
}

TEST(Figures, EveryPlaceOfAFigureShowsTheWidestWhole) {
    ProgramWindows program;
    const std::vector<FigurePlaces> windows = {
        {"Form8",
         {"nx1(%)", "nx2(%)", "nx3(%)", "km(%)", "sr(%)", "nx4(%)", "o2(0)", "o2(1)", "rm(0)", "rm(1)", "rm(2)", "gm",
          "ksm", "gf"},
         kGridRows},
        {"Form12",
         {"nx1(%)", "nx2(%)", "nx3(%)", "km(%)", "sr(%)", "nx4(%)", "o2(0)", "o2(1)", "rm(0)", "rm(1)", "rm(2)", "gm",
          "mkm", "gf"},
         kGridRows},
        {"Form9",
         {"nx1(%)", "nx2(%)", "nx3(%)", "km(%)", "sr(%)", "nx4(%)", "o2(0)", "o2(1)", "o2(2)", "rm(0)", "rm(1)",
          "rm(2)", "gm", "mkm", "gf"},
         20},
        {"Form14", {"nx1(%)", "nx4(%)", "km(%)", "sr(%)", "o2(2)", "rm(2)", "gm", "mkm", "gf"}, 20},
        {"Form15", {"nx1(%)", "nx2(%)", "km(%)", "nx3(%)", "nx4(%)"}, kGridRows},
        {"Form21", {"l6(%)", "l7(%)", "l8(%)", "l9(%)"}, 20},
        {"Form25", {"nx2(%)", "nx3(%)"}, 20},
        {"Form6", {"gn(%)", "gn1(0)", "gn1(1)", "gn1(2)", "gn1(3)"}, 19},
        {"Form7", {"l3(%)", "l4(%)", "l5(%)"}, 7},
        {"Form19", {"l3(%)", "l4(%)", "l5(%)"}, 7},
        {"Form10", {"l3(%)", "l4(%)", "l5(%)"}, 7},
        {"Form18", {"gl", "l2(8)", "l2(%)", "l3(%)"}, 7},
        {"Form20", {"gl", "l2(8)", "l2(%)", "l3(%)"}, 7},
        {"Form22", {"l2(%)", "l3(%)"}, 7},
        {"Form23", {"l2(%)", "l3(%)"}, 7},
    };
    for (const FigurePlaces& places : windows) {
        SCOPED_TRACE(places.form);
        std::unique_ptr<ScreenWindow> window = program.make<ScreenWindow>(places.form);
        ASSERT_NE(window, nullptr);
        window->show();
        QApplication::processEvents();
        for (const std::string& name : expand(places)) {
            QWidget* control = window->control(name);
            ASSERT_NE(control, nullptr) << name;
            for (const std::string& figure : kFigures) {
                std::string fault;
                EXPECT_TRUE(showsWhole(control, figure, fault)) << name << " " << figure << ": " << fault;
            }
        }
        window->hide();
    }
}

// The pixel columns of `area` that hold ink: a pixel a third as far from the
// background (taken at the middle row's left end) as the farthest one, or
// farther.
std::vector<int> inkColumns(const QImage& image, const QRect& area, std::vector<int>* heights = nullptr) {
    const int background = image.pixelColor(area.left() + 2, area.top() + area.height() / 2).lightness();
    const auto away = [&](int x, int y) { return std::abs(image.pixelColor(x, y).lightness() - background); };
    int most = 0;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y) most = std::max(most, away(x, y));
    std::vector<int> columns;
    for (int x = area.left(); x <= area.right(); ++x) {
        int top = -1, bottom = -1;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (away(x, y) * 3 < most) continue;
            if (top < 0) top = y;
            bottom = y;
        }
        if (top < 0) continue;
        columns.push_back(x);
        if (heights) heights->push_back(bottom - top + 1);
    }
    return columns;
}

// Whether the drawing in `area` (in the widget's pixels; the grab may hold
// more of them a pixel) starts, at its left, with a minus sign: its first
// columns of ink a thin stroke where the digits stand several times taller.
// A digit starts taller at once ("4" with its slant, "9" with its bowl).
bool minusStandsLeft(const QImage& image, const QRect& area) {
    const double scale = image.devicePixelRatio();
    const QRect pixels(area.topLeft() * scale, area.size() * scale);
    std::vector<int> heights;
    const std::vector<int> columns = inkColumns(image, pixels, &heights);
    if (columns.size() < 3) return false;
    const int tallest = *std::max_element(heights.begin(), heights.end());
    return std::all_of(heights.begin(), heights.begin() + 3, [&](int h) { return h * 4 <= tallest; });
}

// A label, a list cell, a grid box and a table cell each draw "-43" with its
// minus sign left of its digits in the right-to-left screens, and "43" reads
// "43"; the text read back stays the figure, with no marks added.
TEST(Figures, TheMinusSignStandsBeforeTheDigits) {
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    window.resize(500, 300);
    QLabel* grey = makeGreyLabel(&window);
    grey->setGeometry(10, 10, 120, 25);
    QLabel* value = makeValueLabel(&window);
    value->setGeometry(10, 40, 120, 25);
    QLineEdit* box = gridscreen::box(&window, {}, 8);
    box->setGeometry(10, 70, 120, 25);
    QLineEdit* typed = makeBox(QStringLiteral("القيمه"), &window);
    typed->setGeometry(10, 100, 120, 25);
    QLineEdit* locked = gridscreen::box(&window);
    locked->setEnabled(false);
    locked->setGeometry(10, 130, 120, 25);
    PagedListView list({{QStringLiteral("الرقم"), "l", 60}, {QStringLiteral("المجموع"), "l1", 100, true}}, {}, &window);
    list.setGeometry(150, 10, 300, 260);
    testing::TempDir dir;
    std::unique_ptr<RecordStore> store;
    ASSERT_TRUE(RecordStore::open(dir.path(), store));
    PagedList rows(*store, DataFile::Suppliers, 2, 0, {});
    rows.rows[0].cells = {"1", "-43"};
    list.show(rows);
    window.show();
    QApplication::processEvents();

    for (QLabel* label : {grey, value}) showText(label, "-43");
    showText(box, "-43");
    showText(locked, "-43");
    typed->setFocus();
    typed->clear();
    for (const char* key : {"-", "4", "3"}) typed->insert(QString::fromLatin1(key));
    QApplication::processEvents();

    const QImage image = window.grab().toImage();
    const auto inside = [&](QWidget* w) { return QRect(w->mapTo(&window, QPoint(4, 4)), w->size() - QSize(8, 8)); };
    const struct {
        const char* what;
        QWidget* widget;
    } places[] = {{"grey label", grey}, {"value label", value}, {"grid box", box},
                  {"typed box", typed}, {"locked box", locked}, {"list cell", list.cell(0, 1)}};
    for (const auto& place : places) {
        EXPECT_TRUE(minusStandsLeft(image, inside(place.widget))) << place.what;
    }
    for (QLabel* label : {grey, value, list.cell(0, 1)}) EXPECT_EQ(label->text(), QStringLiteral("-43"));
    EXPECT_EQ(box->text(), QStringLiteral("-43"));
    EXPECT_EQ(typed->text(), QStringLiteral("-43"));

    // Digits alone start with a digit.
    showText(grey, "43");
    QApplication::processEvents();
    EXPECT_FALSE(minusStandsLeft(window.grab().toImage(), inside(grey)));
}

TEST(Figures, TheReorderListShowsItsFiguresWholeWithTheMinusSignFirst) {
    testing::TempDir dir;
    std::unique_ptr<RecordStore> store;
    ASSERT_TRUE(RecordStore::open(dir.path(), store));
    WorkContext context{1, 3, workingDateText("1448/07/15")};
    ItemRecord item;
    item.recordNumber = 1;
    item.itemCode = 5;
    item.names[0].set("حليب");
    item.figure(kStock, 3) = -43;
    item.figure(kReorderLevel, 3) = 999999999.99;
    item.figure(kLastCost, 3) = -999999999.99;
    ASSERT_TRUE(store->writeRecord(DataFile::Items, item.recordNumber, item));
    ReorderListWindow window(*store, context, {ScreenId::ReorderList, "الفرع 2", "سالم", 0, {}}, {}, nullptr);
    window.show();
    QApplication::processEvents();
    auto* list = qobject_cast<QTableView*>(window.control("li"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->model()->rowCount(), 1);
    const QImage image = list->viewport()->grab().toImage();
    for (int column : {3, 4, 5}) {
        const QModelIndex index = list->model()->index(0, column);
        const QString text = index.data().toString();
        const QRect cell = list->visualRect(index);
        EXPECT_LE(list->fontMetrics().horizontalAdvance(text) + 8, cell.width()) << text.toStdString();
        EXPECT_EQ(minusStandsLeft(image, cell.adjusted(2, 2, -2, -2)), text.startsWith(QLatin1Char('-')))
            << text.toStdString();
    }
    EXPECT_EQ(list->model()->index(0, 3).data().toString(), QStringLiteral("-43"));
}

// A figure wider than its place shows its start and "…", its whole value in
// its tooltip and said by a screen reader, and the tooltip goes once it fits.
TEST(Figures, AFigureTooWideShowsItsStartWithItsWholeValueInItsTooltip) {
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    QLabel* label = makeGreyLabel(&window);
    label->setGeometry(10, 10, 60, 25);
    window.show();
    QApplication::processEvents();
    const QImage empty = label->grab().toImage();
    showText(label, "123456789012.5");
    QApplication::processEvents();
    EXPECT_EQ(label->text(), QStringLiteral("123456789012.5"));
    EXPECT_EQ(label->toolTip(), QStringLiteral("123456789012.5"));
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(label);
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("123456789012.5"));
    // Its start is drawn, from the left edge.
    const QImage shown = label->grab().toImage();
    const std::vector<int> ink = inkColumns(shown, shown.rect().adjusted(2, 2, -2, -2));
    ASSERT_FALSE(ink.empty());
    EXPECT_LE(ink.front(), 8);
    EXPECT_LE(ink.back(), shown.width() - 3);

    // A box the program fills, and one the user types into, alike; what the
    // box reads back stays the whole figure.
    QLineEdit* locked = gridscreen::box(&window);
    locked->setReadOnly(true);
    QLineEdit* typed = gridscreen::box(&window);
    for (QLineEdit* box : {locked, typed}) {
        box->setGeometry(10, 40, 60, 25);
        box->show();
        showText(box, "123456789012.5");
        EXPECT_EQ(box->text(), QStringLiteral("123456789012.5"));
        EXPECT_EQ(box->toolTip(), QStringLiteral("123456789012.5"));
        box->resize(200, 25);
        EXPECT_TRUE(box->toolTip().isEmpty());
    }
    typed->resize(60, 25);
    typed->setText(QStringLiteral("67.2"));
    EXPECT_TRUE(typed->toolTip().isEmpty());

    showText(label, "67.2");
    EXPECT_TRUE(label->toolTip().isEmpty());
    // A label whose text does not fit once its window narrows it says so.
    showText(label, "999999999.99");
    EXPECT_FALSE(label->toolTip().isEmpty());
    label->resize(200, 25);
    EXPECT_TRUE(label->toolTip().isEmpty());
    EXPECT_NE(empty, shown);
}

// A page's header value, cell and total draw a negative figure with its
// minus sign first, as pdftotext reads the page back.
TEST(Figures, APrintedPageWritesTheMinusSignBeforeTheDigits) {
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext is not installed";
    PrintedDocument document;
    document.title = "كشف";
    document.header = {{"الرصيد", "-1,234.50"}};
    document.columns = {{"الاسم", 3, false}, {"موجود", 2, true}};
    document.rows = {{"حليب", "-43"}};
    document.totals = {{"الاجمالي", "-999,999,999.99"}};
    testing::TempDir dir;
    const QString path = QString::fromStdString((dir.path() / "page.pdf").string());
    ASSERT_TRUE(writePdf(document, path));
    const std::string command = "pdftotext -layout '" + path.toStdString() + "' -";
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    pclose(pipe);
    for (const char* figure : {"-1,234.50", "-43", "-999,999,999.99"})
        EXPECT_NE(text.find(figure), std::string::npos) << figure << "\n" << text;
    for (const char* reversed : {"1,234.50-", "43-", "999,999,999.99-"})
        EXPECT_EQ(text.find(reversed), std::string::npos) << reversed;
}

}  // namespace
}  // namespace zandrel
