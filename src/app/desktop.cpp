#include "app/desktop.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace zandrel {
namespace {

// Qt's Arabic translation captions the OK button "حسنًا"; the program says
// "موافق", as its users know it, in Qt's own dialogs too. Asked before Qt's
// translation, it answers for that caption alone.
class OkCaption : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (qstrcmp(sourceText, "OK") == 0 &&
            (qstrcmp(context, "QPlatformTheme") == 0 || qstrcmp(context, "QDialogButtonBox") == 0))
            return QStringLiteral("موافق");
        return {};
    }
    bool isEmpty() const override { return false; }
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
    QApplication::installTranslator(new OkCaption(&application));
    return true;
}

QIcon programIcon() { return QIcon(QStringLiteral(":/zandrel/zandrel.svg")); }

}  // namespace zandrel
