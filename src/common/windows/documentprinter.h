#pragma once
// Lays a PrintedDocument on A4 pages, right to left, in the program's Arabic
// font: on every page the title, the header fields and the column captions,
// then as many whole rows as fit, and "صفحة 1 من 2" at the foot; the totals
// follow the last row.

#include <QString>
#include <functional>
#include <optional>

#include "common/printeddocument.h"

class QPagedPaintDevice;
class QPushButton;
class QWidget;

namespace zandrel {

class ScreenHost;

// Paints the document on `device`, one page after the other. False when the
// device cannot be painted on.
bool paintDocument(QPagedPaintDevice& device, const PrintedDocument& document);

// Writes the document as an A4 PDF file at `path`; false when it cannot.
bool writePdf(const PrintedDocument& document, const QString& path);

// The document a screen would print now; empty when it has nothing to print
// (and has said so).
using DocumentSource = std::function<std::optional<PrintedDocument>()>;

// The two buttons of a screen that prints: "طباعة" prints through the
// system's print dialog, "PDF" asks for a file name and writes the PDF there.
// A failure is said through `host`.
struct PrintButtons {
    QPushButton* print = nullptr;
    QPushButton* pdf = nullptr;
};
// Asks where to write a PDF of `document`, proposing the document's name in
// the folder last used; the dialog adds ".pdf" and asks before it replaces a
// file. Empty when the user cancels.
QString askPdfPath(QWidget* parent, const PrintedDocument& document);

PrintButtons makePrintButtons(QWidget* parent, ScreenHost& host, DocumentSource source);

}  // namespace zandrel
