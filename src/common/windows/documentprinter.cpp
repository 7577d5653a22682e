/*
 * Paints a printable document page by page on a PDF writer or a printer, both through the same
 * code. A button's click fetches the document from its source, lets the user choose a file or a
 * printer, and hands an A4 device to paintDocument. There PageLayout measures fonts and columns on
 * that device, its row count goes to paginate, and each page that comes back is painted in turn.
 * The page setup has to come before painting starts, because all sizes are taken from the device
 * at that moment.
 */
#include "common/windows/documentprinter.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextOption>
#include <algorithm>
#include <numeric>

#include "common/screenhost.h"
#include "common/windows/blockedbymodal.h"
#include "common/windows/figures.h"
#include "common/windows/look.h"
#include "common/windows/messagebox.h"
#include "common/windows/qttext.h"
#include "common/windows/widgets.h"

namespace zandrel {
namespace {

// On A4 (210 × 297 mm) this leaves 180 × 267 mm to paint on.
const QMarginsF kMarginsMm(15, 15, 15, 15);
constexpr qreal kRowSpacing = 1.25;  // a row's height in lines of its font

// One page's geometry and fonts, in the device's units.
class PageLayout {
public:
    // The painter must already be active on the device: the row and title heights come from its
    // font metrics, which depend on the font set just before each is read. The document is kept by
    // reference and must outlive the layout.
    PageLayout(QPainter& painter, const PrintedDocument& document)
        : painter_(painter), document_(document), width_(painter.device()->width()),
          height_(painter.device()->height()) {
        body_ = screenFont(9);
        bold_ = screenFont(9, true);
        title_ = screenFont(14, true);
        painter_.setFont(body_);
        rowHeight_ = painter_.fontMetrics().height() * kRowSpacing;
        painter_.setFont(title_);
        titleHeight_ = painter_.fontMetrics().height() * 1.6;
        // Two fields share a line, rounded up: 3 fields give (3 + 1) / 2 = 2 lines.
        const int headerRows = static_cast<int>((document.header.size() + 1) / 2);
        // Ends with half a row of blank space above the column captions; the captions' own row is
        // not counted here.
        headerHeight_ = titleHeight_ + headerRows * rowHeight_ + rowHeight_ * 0.5;
        footerHeight_ = rowHeight_ * 1.5;
        const int total = std::accumulate(document.columns.begin(), document.columns.end(), 0,
                                          [](int sum, const PrintedColumn& c) { return sum + c.width; });
        // Column widths are shares of their sum, laid from the right edge leftwards. On a width of
        // 2000, columns of 1 and 3 get 500 (left edge 1500) and 1500 (left edge 0). The max with 1
        // keeps a sum of zero from dividing.
        qreal right = width_;
        for (const auto& column : document.columns) {
            const qreal w = width_ * column.width / std::max(1, total);
            columnLeft_.push_back(right - w);
            columnWidth_.push_back(w);
            right -= w;
        }
    }

    int rowsPerPage() const {
        // The single row subtracted is the captions' row. The cast drops a partial row, and at
        // least one row is returned however small the page. Totals are not allowed for here;
        // paginate is told their number separately.
        const qreal room = height_ - headerHeight_ - rowHeight_ - footerHeight_;
        return std::max(1, static_cast<int>(room / rowHeight_));
    }

    void paintPage(const PageRows& page, int number, int pages) {
        qreal y = paintHeader();
        for (int r = page.first; r < page.first + page.count; ++r) {
            paintRow(document_.rows[static_cast<std::size_t>(r)], y, false);
            y += rowHeight_;
        }
        // Here y is just below the page's last row, so the totals follow it directly, while the
        // page caption keeps to the foot however few rows there are.
        if (page.totals) paintTotals(y);
        painter_.setFont(body_);
        painter_.drawText(QRectF(0, height_ - footerHeight_, width_, footerHeight_), toQt(pageCaption(number, pages)),
                          option(Qt::AlignCenter, false));
    }

private:
    static QTextOption option(Qt::Alignment alignment, bool figure) {
        QTextOption o(alignment | Qt::AlignVCenter);
        o.setTextDirection(figure ? Qt::LeftToRight : Qt::RightToLeft);
        o.setWrapMode(QTextOption::NoWrap);
        return o;
    }

    // A figure, in a column of figures or not, is drawn left to right, so
    // that its minus sign stands before its digits.
    void text(const QRectF& cell, const std::string& value, bool figure, const QFont& font) {
        // The text itself is tested too, so a number in a header field or an ordinary column is
        // also treated as a figure.
        figure = figure || isFigure(toQt(value));
        painter_.setFont(font);
        const qreal pad = rowHeight_ * 0.15;
        const QRectF inner = cell.adjusted(pad, 0, -pad, 0);
        const QString shown = painter_.fontMetrics().elidedText(toQt(value), figure ? Qt::ElideRight : Qt::ElideLeft,
                                                                static_cast<int>(inner.width()));
        // AlignAbsolute is needed because a right-to-left text direction would otherwise mirror
        // AlignRight to the left edge.
        painter_.drawText(inner, shown, option(Qt::AlignRight | Qt::AlignAbsolute, figure));
    }

    // The title, the header fields two a line, and the column captions.
    qreal paintHeader() {
        painter_.setFont(title_);
        painter_.drawText(QRectF(0, 0, width_, titleHeight_), toQt(document_.title), option(Qt::AlignCenter, false));
        qreal y = titleHeight_;
        for (std::size_t i = 0; i < document_.header.size(); ++i) {
            const auto& [caption, value] = document_.header[i];
            // Even fields take the right half and odd ones the left, with the caption in the right
            // 35% of its half. On a width of 2000, field 0 has its caption at 1650–2000 and its
            // value at 1000–1650; field 1 has them at 650–1000 and 0–650.
            const qreal half = width_ / 2;
            const qreal right = i % 2 == 0 ? width_ : half;
            const qreal captionWidth = half * 0.35;
            text(QRectF(right - captionWidth, y, captionWidth, rowHeight_), caption, false, bold_);
            text(QRectF(right - half, y, half - captionWidth, rowHeight_), value, false, body_);
            // The line moves down after its second field, or after a last field that stands alone,
            // which matches the rounding in headerRows.
            if (i % 2 == 1 || i + 1 == document_.header.size()) y += rowHeight_;
        }
        // Restarts from the measured height, so that the rows begin where rowsPerPage assumed they
        // would.
        y = headerHeight_;
        painter_.fillRect(QRectF(0, y, width_, rowHeight_), QColor(0xE4, 0xE4, 0xE4));
        std::vector<std::string> captions;
        for (const auto& column : document_.columns) captions.push_back(column.caption);
        paintRow(captions, y, true);
        return y + rowHeight_;
    }

    void paintRow(const std::vector<std::string>& cells, qreal y, bool captions) {
        // Stops at the shorter of the two lists: a row with fewer cells leaves its last columns
        // blank, and surplus cells are not drawn.
        for (std::size_t c = 0; c < columnWidth_.size() && c < cells.size(); ++c) {
            const QRectF cell(columnLeft_[c], y, columnWidth_[c], rowHeight_);
            text(cell, cells[c], !captions && document_.columns[c].figure, captions ? bold_ : body_);
        }
        // A pen of width 0 draws one device pixel at any resolution. Black is set again afterwards
        // because text is drawn with the current pen.
        painter_.setPen(QPen(QColor(0x90, 0x90, 0x90), 0));
        painter_.drawLine(QPointF(0, y + rowHeight_), QPointF(width_, y + rowHeight_));
        painter_.setPen(Qt::black);
    }

    // Each total on a line of its own: its caption over the columns but the
    // last, its value in the last (leftmost) column.
    void paintTotals(qreal y) {
        // back() below must not be called on an empty list.
        if (columnWidth_.empty()) return;
        const qreal valueWidth = columnWidth_.back();
        for (const auto& [caption, value] : document_.totals) {
            text(QRectF(valueWidth, y, width_ - valueWidth, rowHeight_), caption, false, bold_);
            text(QRectF(0, y, valueWidth, rowHeight_), value, true, bold_);
            y += rowHeight_;
        }
    }

    QPainter& painter_;
    const PrintedDocument& document_;
    qreal width_;
    qreal height_;
    QFont body_, bold_, title_;
    qreal rowHeight_ = 0;
    qreal titleHeight_ = 0;
    qreal headerHeight_ = 0;
    qreal footerHeight_ = 0;
    std::vector<qreal> columnLeft_;
    std::vector<qreal> columnWidth_;
};

void setUpPage(QPagedPaintDevice& device) {
    device.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, kMarginsMm, QPageLayout::Millimeter));
}

}  // namespace

// Painting opens the first page itself, so newPage is called only between pages. A page that
// cannot be started ends the work with false.
bool paintDocument(QPagedPaintDevice& device, const PrintedDocument& document) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PageLayout layout(painter, document);
    const int totalsLines = static_cast<int>(document.totals.size());
    const std::vector<PageRows> pages =
        paginate(static_cast<int>(document.rows.size()), layout.rowsPerPage(), totalsLines);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        if (p > 0 && !device.newPage()) return false;
        layout.paintPage(pages[p], static_cast<int>(p) + 1, static_cast<int>(pages.size()));
    }
    return painter.end();
}

bool writePdf(const PrintedDocument& document, const QString& path) {
    // A new file is its owner's and group's alone from its creation, as the
    // data files are: it holds the shop's figures.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup))
        return false;
    {
        // The block destroys the writer, which works on the file, before the file is closed and
        // checked.
        QPdfWriter writer(&file);
        // At 300 dots an inch the 180 mm between the margins are about 2126 units, the scale
        // PageLayout then measures in.
        writer.setResolution(300);
        writer.setTitle(toQt(document.title));
        writer.setCreator(toQt(kApplicationTitle));
        setUpPage(writer);
        if (!paintDocument(writer, document)) return false;
    }
    file.close();
    // close() writes out what is still buffered, so the error is read only after it; an empty file
    // counts as a failure too.
    return file.error() == QFileDevice::NoError && QFileInfo(path).size() > 0;
}

QString askPdfPath(QWidget* parent, const PrintedDocument& document) {
    // The folder of the last PDF written, for as long as the program runs.
    static QString lastFolder = QDir::homePath();
    QFileDialog dialog(parent, QStringLiteral("PDF"), lastFolder, QStringLiteral("PDF (*.pdf)"));
    dialog.setObjectName(QStringLiteral("pdfDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Cancelled as every box of the program is.
    dialog.setLabelText(QFileDialog::Reject, QString::fromUtf8(kCancelCaption));
    // The dialog adds the suffix to a typed name before it checks the name,
    // so that it asks before it replaces the file that will be written.
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(toQt(document.fileName.empty() ? document.title : document.fileName) + QStringLiteral(".pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    const QString path = dialog.selectedFiles().constFirst();
    // Remembered only once a file is chosen, and shared by every caller, so a cancelled dialog
    // leaves the folder as it was.
    lastFolder = QFileInfo(path).absolutePath();
    return path;
}

// Each click handler holds its own copy of the source but only a reference to the host, which must
// therefore outlive the connections; these end with the parent.
PrintButtons makePrintButtons(QWidget* parent, ScreenHost& host, DocumentSource source) {
    PrintButtons buttons;
    buttons.print = makeButton(QStringLiteral("طباعة"), "print", parent);
    buttons.pdf = makeButton(QStringLiteral("PDF"), "pdf", parent);
    QObject::connect(buttons.print, &QPushButton::clicked, parent, [parent, &host, source] {
        if (isBlockedByModal(parent)) return;
        const auto document = source();
        // The document is fetched before any dialog opens, so a screen with nothing to print shows
        // none.
        if (!document) return;
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(toQt(document->title));
        // Set before the dialog, so that it starts from A4 portrait; the layout is measured only
        // after the dialog is accepted.
        setUpPage(printer);
        QPrintDialog dialog(&printer, parent);
        dialog.setObjectName(QStringLiteral("printDialog"));
        dialog.setWindowTitle(QStringLiteral("طباعة"));
        if (dialog.exec() != QDialog::Accepted) return;
        if (!paintDocument(printer, *document)) host.showMessage("تعذرت الطباعة");
    });
    QObject::connect(buttons.pdf, &QPushButton::clicked, parent, [parent, &host, source] {
        if (isBlockedByModal(parent)) return;
        const auto document = source();
        if (!document) return;
        const QString path = askPdfPath(parent, *document);
        if (path.isEmpty()) return;
        if (!writePdf(*document, path)) host.showMessage("تعذر حفظ الملف " + fromQt(path));
    });
    return buttons;
}

}  // namespace zandrel
