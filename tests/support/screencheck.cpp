/*
 * Looks for faults in shown windows: frames outside the screen, cut placeholders and texts left in
 * the source language. loadTranslations() turns each translated source of a Linguist file into
 * regular expressions, and untranslated() matches the texts collected from the visible widgets
 * against them. problems() joins the checks, after giving the windows time to settle, and leaves
 * the language check out while no sources are loaded.
 */
#include "support/screencheck.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTest>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QXmlStreamReader>

namespace {
bool isFramedWindow(const QWidget* w)
{
    // Popups, tooltips and splash screens have other window types and are left out.
    const Qt::WindowType type = w->windowType();
    return w->isVisible() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool)
        && !w->testAttribute(Qt::WA_DontShowOnScreen);
}

QString rectText(const QRect& r)
{
    return QStringLiteral("%1x%2 at (%3, %4)").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

QString describe(const QWidget* w)
{
    const QString name = w->objectName().isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(w->objectName());
    return QString::fromLatin1(w->metaObject()->className()) + name;
}

// The source text as a pattern: each argument (%1, %L2, %n) stands for any text.
QString pattern(const QString& source)
{
    static const QRegularExpression argument(QStringLiteral("%L?(\\d+|n)"));
    QString out;
    int at = 0;
    for (auto it = argument.globalMatch(source); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The text between arguments is escaped, so brackets and dots stand for themselves. "Port
        // %1 of %2" gives "Port ", anything, " of ", anything, and so matches "Port 3 of 8". The
        // dot does not match a line break, so an argument's text cannot span lines.
        out += QRegularExpression::escape(source.mid(at, m.capturedStart() - at)) + QStringLiteral(".*");
        at = m.capturedEnd();
    }
    return out + QRegularExpression::escape(source.mid(at));
}

// The texts a user reads on the widget, as shown (mnemonics taken out).
QStringList shownTexts(QWidget* w)
{
    QStringList texts;
    if (auto* label = qobject_cast<QLabel*>(w)) {
        // Rich text is reduced to what the user reads, without its tags.
        texts << (Qt::mightBeRichText(label->text()) ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                                                     : label->text());
    } else if (auto* tool = qobject_cast<QToolButton*>(w)) {
        // This case must come before QAbstractButton, from which QToolButton derives; otherwise
        // the text of a button that shows just its icon would be read too.
        if (tool->toolButtonStyle() != Qt::ToolButtonIconOnly || tool->icon().isNull())
            texts << tool->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        texts << button->text();
    } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        texts << combo->currentText();
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        // Typed text hides the placeholder and is not the program's own, so it is not read.
        if (edit->text().isEmpty())
            texts << edit->placeholderText();
    } else if (auto* header = qobject_cast<QHeaderView*>(w)) {
        // A header without a model has no texts to ask for, and hidden sections are not on screen.
        for (int i = 0; header->model() && i < header->count(); ++i) {
            if (!header->isSectionHidden(i))
                texts << header->model()->headerData(i, header->orientation()).toString();
        }
    } else if (auto* menus = qobject_cast<QMenuBar*>(w)) {
        for (QAction* a : menus->actions())
            texts << a->text();
    } else if (auto* bar = qobject_cast<QStatusBar*>(w)) {
        texts << bar->currentMessage();
    }
    if (auto* box = qobject_cast<QGroupBox*>(w))
        texts << box->title();
    // A doubled ampersand is a literal one, so it is parked as a control character while the
    // single ones are removed: "R&&D &log" becomes "R&D log".
    for (QString& text : texts)
        text = text.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
                   .remove(QLatin1Char('&'))
                   .replace(QChar(1), QLatin1Char('&'));
    return texts;
}
} // namespace

bool ScreenCheck::loadTranslations(const QString& tsFile, QString* error)
{
    QFile file(tsFile);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1").arg(tsFile);
        return false;
    }
    // Cleared only once the file is open, so a file that cannot be read leaves the earlier sources
    // in place.
    m_sources.clear();
    QXmlStreamReader xml(&file);
    // In a Linguist file a message's source comes before its translation, so the text is kept here
    // until the translation is reached.
    QString source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // The attribute has to be read first, since readElementText() moves the reader on to
            // the end tag.
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            const QString translation = xml.readElementText();
            // Letters of its own (two, or one in a suffix such as " (%1s)"): a source that is only
            // arguments and signs says nothing.
            QString letters = source;
            // Arguments are removed whole, so the letters of "%n" or "%L1" do not count. "%1 V"
            // leaves one letter and is skipped, while " (%1s)" also leaves one but starts with a
            // space and is kept.
            letters.remove(QRegularExpression(QStringLiteral("%L?(\\d+|n)|[^\\p{L}]")));
            if (type == QLatin1String("obsolete") || type == QLatin1String("vanished") || translation.isEmpty()
                || translation == source || letters.size() < (source.startsWith(QLatin1Char(' ')) ? 1 : 2))
                continue;
            const QString p = pattern(source);
            // The first expression must cover the whole text. The second, for sources that start
            // with a space, is tied to the end alone, so " (%1s)" is also found in "Timeout (5s)".
            m_sources.append({ source, QRegularExpression(QStringLiteral("\\A(?:%1)\\z").arg(p)),
                source.startsWith(QLatin1Char(' ')) ? QRegularExpression(QStringLiteral("(?:%1)\\z").arg(p))
                                                    : QRegularExpression() });
        }
    }
    if (xml.hasError()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(tsFile, xml.errorString());
        return false;
    }
    // A well-formed file that yields no usable source also gives false, with no error text set.
    return !m_sources.isEmpty();
}

bool ScreenCheck::isUntranslated(const QString& text) const
{
    if (text.trimmed().isEmpty())
        return false;
    for (const Source& source : m_sources) {
        if (source.whole.match(text).hasMatch())
            return true;
        // Sources that are no suffix have an empty expression here, which would match every text,
        // so it must be ruled out first.
        if (source.suffix.isValid() && !source.suffix.pattern().isEmpty() && source.suffix.match(text).hasMatch())
            return true;
    }
    return false;
}

QStringList ScreenCheck::offScreen()
{
    QStringList out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!isFramedWindow(w) || !w->screen())
            continue;
        const QRect area = w->screen()->availableGeometry();
        const QRect frame = w->frameGeometry();
        // The frame includes the title bar and borders and may touch the edges of the area. A
        // window that spans two screens is reported, as just its own screen counts.
        if (!area.contains(frame))
            out << QStringLiteral("%1 \"%2\": its frame %3 leaves the screen's %4")
                       .arg(describe(w), w->windowTitle(), rectText(frame), rectText(area));
    }
    return out;
}

QStringList ScreenCheck::untranslated(QWidget* window) const
{
    QStringList out;
    QList<QWidget*> widgets = { window };
    // findChildren() returns descendants only, so the window itself was put in the list first.
    widgets += window->findChildren<QWidget*>();
    if (isUntranslated(window->windowTitle()))
        out << QStringLiteral("the title \"%1\" is not translated").arg(window->windowTitle());
    for (QWidget* w : widgets) {
        if (!w->isVisible())
            continue;
        for (const QString& text : shownTexts(w)) {
            if (isUntranslated(text))
                out << QStringLiteral("%1 shows \"%2\" untranslated").arg(describe(w), text);
        }
    }
    // Widgets of one class and name that show the same text give identical lines; one is kept.
    out.removeDuplicates();
    return out;
}

QStringList ScreenCheck::cutPlaceholders(QWidget* window)
{
    QStringList out;
    for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
        if (!edit->isVisible() || !edit->text().isEmpty() || edit->placeholderText().isEmpty())
            continue;
        // QLineEdit draws inside its frame and text margins, two pixels in from each side.
        const int frame
            = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) : 0;
        const QMargins margins = edit->textMargins();
        // A contents width of 120 with a frame of 2 and no margins leaves 120 - 4 - 4 = 112
        // pixels: a placeholder of 112 fits, one of 113 is reported.
        const int room = edit->contentsRect().width() - 2 * frame - margins.left() - margins.right() - 4;
        const int needs = edit->fontMetrics().horizontalAdvance(edit->placeholderText());
        if (needs > room)
            out << QStringLiteral("%1's placeholder \"%2\" is cut: %3 px for %4")
                       .arg(describe(edit), edit->placeholderText())
                       .arg(room)
                       .arg(needs);
    }
    return out;
}

QStringList ScreenCheck::problems(QWidget* window, int settleMs) const
{
    // The window manager frames and places a window a moment after it is shown.
    (void)QTest::qWaitFor([] { return offScreen().isEmpty(); }, settleMs);
    // Measured again after the wait, which ends early once all frames fit and whose own result is
    // not used; a window still outside by then is reported.
    QStringList out = offScreen();
    out += cutPlaceholders(window);
    if (!m_sources.isEmpty())
        out += untranslated(window);
    return out;
}
