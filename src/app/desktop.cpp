#include "app/desktop.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace zandrel {
namespace {

// Qt's Arabic translation captions the OK button "حسنًا"; the program says
// "موافق", as its users know it, in Qt's own dialogs too. A file chooser's
// list names each entry's kind ("Folder", "Drive", "Shortcut") under the
// name of the class that has given those words since Qt 6, while Qt's Arabic
// catalogue still holds them under the file dialog's name: they are looked
// up there. Asked before Qt's translation, this answers for those words
// alone.
class ProgramWords : public QTranslator {
public:
    ProgramWords(const QTranslator& qtArabic, QObject* parent) : QTranslator(parent), qtArabic_(qtArabic) {}

    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override {
        Q_UNUSED(disambiguation);
        if (qstrcmp(sourceText, "OK") == 0 &&
            (qstrcmp(context, "QPlatformTheme") == 0 || qstrcmp(context, "QDialogButtonBox") == 0))
            return QStringLiteral("موافق");
        if (qstrcmp(context, "QAbstractFileIconProvider") == 0)
            return qtArabic_.translate("QFileDialog", sourceText, nullptr, n);
        return {};
    }
    bool isEmpty() const override { return false; }

private:
    const QTranslator& qtArabic_;
};

}  // namespace

bool loadQtArabic(QApplication& application) {
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_ar"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QApplication::installTranslator(translator);
    // Installed last, so asked first.
    QApplication::installTranslator(new ProgramWords(*translator, &application));
    return true;
}

QIcon programIcon() { return QIcon(QStringLiteral(":/zandrel/zandrel.svg")); }

}  // namespace zandrel
