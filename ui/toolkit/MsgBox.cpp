#include "MsgBox.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <algorithm>

namespace quelvane::ui {

namespace {
MsgBoxHandler& Handler() {
    static MsgBoxHandler handler;
    return handler;
}

// Widest line of a message box's prompt, in pixels: below the width from which Qt's message box
// wraps its text itself (half the screen, at most 500 pixels, including its margins), so that the
// box keeps the lines given here.
double PromptWidth(const QWidget& box) {
    const QScreen* screen = box.screen();
    const int half = screen ? screen->availableGeometry().width() / 2 : 500;
    return std::max(160, std::min(half, 500) - 80);
}

bool EndsPhrase(QChar c) {
    static const QString marks = QString::fromUtf8("，。；：、！？,;:!? ");
    return marks.contains(c);
}

// The text in phrases, each with the mark or blank that ends it.
QStringList Phrases(const QString& text) {
    QStringList out;
    QString phrase;
    for (int i = 0; i < text.size(); ++i) {
        phrase += text[i];
        // A run of marks or blanks stays with the phrase before it ("）；" or ": ").
        if (EndsPhrase(text[i]) && (i + 1 == text.size() || !EndsPhrase(text[i + 1]))) {
            out << phrase;
            phrase.clear();
        }
    }
    if (!phrase.isEmpty()) out << phrase;
    return out;
}

// Counts the characters of a line, a surrogate pair (an ideograph beyond the basic plane) as one.
int Characters(const QString& line) {
    int n = 0;
    for (int i = 0; i < line.size(); ++i)
        if (!line[i].isLowSurrogate()) ++n;
    return n;
}

} // namespace

QString WrapAtPhrases(const QString& prompt, const std::function<double(const QString&)>& width,
                      double limit) {
    QStringList out;
    for (const QString& paragraph : prompt.split(QChar('\n'))) {
        QStringList lines;
        QString line;
        auto flush = [&] {
            QString done = line;
            while (done.endsWith(' '))
                done.chop(1);
            lines << done;
            line.clear();
        };
        for (const QString& phrase : Phrases(paragraph)) {
            if (!line.isEmpty() && width(line + phrase) > limit) flush();
            line += phrase;
            // A phrase wider than a whole line: as many characters per line as fit.
            while (width(line) > limit && line.size() > 1) {
                int n = 1;
                while (n < line.size() && width(line.left(n + 1)) <= limit)
                    ++n;
                if (n < line.size() && line[n].isLowSurrogate()) --n; // keep a pair whole
                if (n < 1) n = 1;
                const QString rest = line.mid(n);
                line.truncate(n);
                flush();
                line = rest;
            }
        }
        flush();
        // No single character alone on the last line: the line before hands it its last one.
        const int last = int(lines.size()) - 1;
        if (last > 0 && Characters(lines[last]) == 1 && Characters(lines[last - 1]) > 2) {
            const int cut = lines[last - 1].size() - (lines[last - 1].back().isLowSurrogate() ? 2 : 1);
            lines[last] = lines[last - 1].mid(cut) + lines[last];
            lines[last - 1].truncate(cut);
        }
        out << lines;
    }
    return out.join(QChar('\n'));
}

namespace {

// The control with the keyboard focus when a message box opens, given back its window and its
// focus when the box closes (unless the control has gone or been hidden meanwhile).
class FocusKeeper {
  public:
    FocusKeeper() : control_(QApplication::focusWidget()) {}
    // The window the box belongs to.
    QWidget* Owner() const { return control_ ? control_->window() : QApplication::activeWindow(); }
    ~FocusKeeper() {
        if (!control_ || !control_->isVisible() || !control_->isEnabled()) return;
        QWidget* window = control_->window();
        window->raise();
        window->activateWindow();
        // The window's own control gets the focus back: the toolkit sees the focus return to the
        // control it counts as active and raises nothing.
        if (QApplication::focusWidget() != control_) control_->setFocus(Qt::ActiveWindowFocusReason);
    }
    FocusKeeper(const FocusKeeper&) = delete;
    FocusKeeper& operator=(const FocusKeeper&) = delete;

  private:
    QPointer<QWidget> control_;
};

} // namespace

void MsgBox(const QString& prompt, const QString& title) {
    const FocusKeeper keep;
    if (Handler()) {
        Handler()(prompt, title);
        return;
    }
    QString text = prompt;
    text.replace(QChar(13), QChar('\n'));
    QMessageBox box(QMessageBox::NoIcon, title, QString(), QMessageBox::Ok, keep.Owner());
    const QFontMetricsF metrics(box.font());
    box.setText(WrapAtPhrases(
        text, [&](const QString& s) { return metrics.horizontalAdvance(s); }, PromptWidth(box)));
    box.exec();
}

MsgBoxHandler SetMsgBoxHandler(MsgBoxHandler handler) {
    MsgBoxHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

} // namespace quelvane::ui
