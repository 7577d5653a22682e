#include "tools/windows/exportwindow.h"

#include <QApplication>
#include <QFileDialog>
#include <QProgressDialog>

#include "common/screenhost.h"
#include "common/windows/messagebox.h"
#include "common/windows/qttext.h"
#include "tools/csvexport.h"

namespace zandrel {
namespace {

// The progress dialog counts in KiB, so a range of many gigabytes fits an int.
int kib(std::int64_t bytes) { return static_cast<int>(bytes / 1024); }

void say(QWidget* parent, const std::string& text) {
    showMessageBox(parent, QMessageBox::NoIcon, toQt(kApplicationTitle), toQt(text), QMessageBox::Ok);
}

}  // namespace

void runCsvExport(RecordStore& store, QWidget* parent) {
    QFileDialog chooser(parent, QStringLiteral("تصدير"));
    // The name Qt's own chooser went by, which outside drivers find it by.
    chooser.setObjectName(QStringLiteral("QFileDialog"));
    chooser.setFileMode(QFileDialog::Directory);
    chooser.setOption(QFileDialog::ShowDirsOnly);
    // Cancelled as every box of the program is, not in the toolkit's word.
    chooser.setLabelText(QFileDialog::Reject, QString::fromUtf8(kCancelCaption));
    // The folders by name, with no columns cut off at the chooser's width.
    chooser.setViewMode(QFileDialog::List);
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return;
    exportToFolder(store, chooser.selectedFiles().constFirst(), parent);
}

void exportToFolder(RecordStore& store, const QString& folder, QWidget* parent) {
    QProgressDialog progress(QStringLiteral("تصدير الملفات..."), QString::fromUtf8(kCancelCaption), 0, 1, parent);
    progress.setObjectName(QStringLiteral("exportProgress"));
    progress.setWindowTitle(toQt(kApplicationTitle));
    progress.setLayoutDirection(Qt::RightToLeft);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    const ExportResult result =
        exportCsv(store, std::filesystem::path(folder.toStdString()), [&](std::int64_t done, std::int64_t total) {
            progress.setMaximum(std::max(1, kib(total)));
            progress.setValue(std::min(kib(done), progress.maximum() - 1));
            QApplication::processEvents();
            return !progress.wasCanceled();
        });
    progress.reset();
    switch (result.outcome) {
        case ExportOutcome::Done: say(parent, std::string(kExportDoneMessage) + "\n" + fromQt(folder)); break;
        case ExportOutcome::Cancelled: say(parent, kExportCancelledMessage); break;
        case ExportOutcome::Failed: say(parent, result.message); break;
    }
}

}  // namespace zandrel
