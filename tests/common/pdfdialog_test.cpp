// The PDF dialog: it proposes the document's name, adds ".pdf" itself and
// asks before it replaces a file of that name.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "common/windows/documentprinter.h"
#include "support/guiapp.h"
#include "support/tempdir.h"

namespace zandrel {
namespace {

// Runs `act` on the first modal widget of type W that shows.
template <class W>
void whenShown(std::function<void(W*)> act) {
    // A modal dialog blocks its caller, so the action is arranged beforehand and run by a timer
    // from the dialog's own event loop.
    auto* timer = new QTimer();
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto* widget = qobject_cast<W*>(QApplication::activeModalWidget());
        if (!widget || !widget->isVisible()) return;
        // Stopped before the action runs, since the action may open another event loop in which
        // the timer would fire again.
        timer->stop();
        timer->deleteLater();
        act(widget);
    });
    timer->start(10);
}

TEST(PdfDialog, ProposesTheDocumentsNameAddsTheSuffixAndAsksBeforeReplacing) {
    testing::TempDir dir;
    const QString folder = QString::fromStdString(dir.path().string());
    const QString existing = QDir(folder).filePath(QStringLiteral("قديم.pdf"));
    {
        // The inner block closes the file, so its contents are written out before the dialog
        // opens.
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    PrintedDocument document;
    document.title = "فاتورة شراء";
    document.fileName = "فاتورة شراء 77";
    QWidget parent;

    QString proposed, suffix, cancel;
    bool asked = false;
    // Set up before askPdfPath, which does not return until the dialog closes.
    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        proposed = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        suffix = dialog->defaultSuffix();
        cancel = dialog->labelText(QFileDialog::Reject);
        dialog->setDirectory(folder);
        // The name typed without its suffix names the file that exists.
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("قديم"));
        // Also set up first: accepting the dialog opens the question and waits for its answer.
        whenShown<QMessageBox>([&](QMessageBox* question) {
            asked = true;
            question->button(QMessageBox::No) ? question->button(QMessageBox::No)->click() : question->reject();
            // Refusing to replace leaves the file dialog open, so it is cancelled too, but queued
            // to run once the click has been handled.
            QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
        });
        // Called by name because accept is protected in QFileDialog.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const QString path = askPdfPath(&parent, document);
    EXPECT_EQ(proposed.toStdString(), "فاتورة شراء 77.pdf");
    EXPECT_EQ(suffix.toStdString(), "pdf");
    EXPECT_EQ(cancel.toStdString(), "الغاء");
    EXPECT_TRUE(asked) << "the dialog replaced a file without asking";
    // Both the refusal and the cancelled dialog must yield no path, and the old file must keep its
    // contents.
    EXPECT_TRUE(path.isEmpty());
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old"));
}

}  // namespace
}  // namespace zandrel
