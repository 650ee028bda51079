// Random actions on every window: for a fixed seed, thousands of actions on the main window, on the
// windows its commands open and on the windows shown directly (formula sheet, heat source,
// customer form). Texts are typed from a list of awkward inputs, every enabled control that shows
// is clicked, the focus moves, the scroll bar is dragged, the timers tick; message boxes are
// answered at once and the end of the program brings the main window back. No handler may throw,
// every action must come back within a second, no box may show "inf" or "nan" that the user did
// not type, and afterwards the main window's check with its default texts must still give the
// default results. A failure prints the last actions; the inputs that once failed are replayed
// on their own as well.
//
// Controls are found by walking each window's widgets, so a control added later is covered
// without being listed here. QUELVANE_MONKEY_SEED and QUELVANE_MONKEY_ACTIONS override the seed
// and the number of actions for a longer search by hand. The chart window also gets mouse moves
// over its chart and new sizes.
#include <QAbstractItemView>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QListView>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include "documents/CaseFile.h"
#include "DesignVars.h"
#include "chart/ChartWindow.h"
#include "dialogs/Form2.h"
#include "dialogs/Form3.h"
#include "dialogs/Form4.h"
#include "dialogs/Form5.h"
#include "dialogs/Form6.h"
#include "dialogs/Form7.h"
#include "main/Form1.h"
#include "toolkit/Toolkit.h"

using namespace quelvane;
using namespace quelvane::ui;

namespace {

constexpr unsigned kSeed = 20240611;
constexpr int kActions = 4000;
// An action that takes longer than this counts as a hang.
constexpr qint64 kActionLimitMs = 1000;
// A handler that never returns is reported and the program stopped after this long.
constexpr int kWatchdogSeconds = 30;

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Texts an engineer might type or paste, and texts that test the edges of every conversion.
QStringList NastyTexts() {
    // clang-format off
    return {
        "", "-", ".", "--", "+", "-.", "+-", ".e", "e", "1e", "1e+", "1e-", "E5",
        "1e39", "-1e39", "1e999", "-1e999", "1e308", "1.8e308", "-1e308", "1e-400", "1e-320",
        "1,5", "1.000,5", "0", "-0", "0.0", "00000", "abc", "  7 ", " 7", "7 ",
        "3.4e38", "-3.4e38", "3.4028235e38", "3.4028236e38", "3.5e38", "1e-45", "1.4e-45", "-1e-45", "1e-38",
        "65535", "32767", "32768", "-32768", "-32769", "99999", "1e5",
        "NaN", "nan", "-nan", "inf", "-inf", "Infinity", "0x10", "1d3", "&H10",
        "1e2e3", "1..5", "1.5.", "..", "-+1", "++1", "1-", "5%", "$5", "1/2", "2^8", "(1)",
        QString(400, '9'), "-" + QString(400, '9'), "0." + QString(400, '0') + "1", "1" + QString(40, '0'),
        QString(60, '.'), QString(30, '-'),
        U("１２３"), U("中文"), U("表冷器"), U("三十四"), U("٣٤"), U("34℃"), U("²"), U("½"), U("−5"),
        "34abc", "abc34", "1e39abc", " ", "    ",
        // Values where the calculations change behaviour.
        "34", "13", "28.2", "12.5", "90.7", "35.5", "65", "95", "100", "100.2", "101", "21.994", "8.859",
        "1.15", "1.23", "-273.15", "-300", "-40", "200", "374", "1000", "1000000", "0.0001", "101325",
        "1", "2", "3", "4", "5", "6", "7", "8", "9", "9.5", "10", "0.5", "1.5", "2.6", "0.15", "15.88",
        "0.45", "0.9", "38", "32.91", "760", "1150", "40", "6000", "0.1", "3", "30", "0.2", "1.4",
        "1.41", "-0.1", "60", "45", "1.6", "2.1", "20.5", "15", "117", "4500", "7000",
    };
    // clang-format on
}

// What kind of toolkit control a widget is.
enum class Kind {
    TextBox,
    MultiTextBox,
    ComboBox,
    Button,
    CheckBox,
    Option,
    ScrollBar,
    ListBox,
    Label,
    Picture,
    Frame,
    Other
};

Kind KindOf(QWidget* w) {
    if (dynamic_cast<TextBox*>(w)) return Kind::TextBox;
    if (dynamic_cast<MultiTextBox*>(w)) return Kind::MultiTextBox;
    if (dynamic_cast<ComboBox*>(w)) return Kind::ComboBox;
    if (dynamic_cast<CommandButton*>(w)) return Kind::Button;
    if (dynamic_cast<CheckBox*>(w)) return Kind::CheckBox;
    if (dynamic_cast<OptionButton*>(w)) return Kind::Option;
    if (dynamic_cast<HScrollBar*>(w)) return Kind::ScrollBar;
    if (dynamic_cast<ListBox*>(w)) return Kind::ListBox;
    if (dynamic_cast<Label*>(w)) return Kind::Label;
    if (dynamic_cast<Picture*>(w)) return Kind::Picture;
    if (dynamic_cast<Frame*>(w)) return Kind::Frame;
    return Kind::Other;
}

const char* KindName(Kind k) {
    switch (k) {
    case Kind::TextBox:
        return "TextBox";
    case Kind::MultiTextBox:
        return "MultiTextBox";
    case Kind::ComboBox:
        return "ComboBox";
    case Kind::Button:
        return "CommandButton";
    case Kind::CheckBox:
        return "CheckBox";
    case Kind::Option:
        return "OptionButton";
    case Kind::ScrollBar:
        return "HScrollBar";
    case Kind::ListBox:
        return "ListBox";
    case Kind::Label:
        return "Label";
    case Kind::Picture:
        return "Picture";
    case Kind::Frame:
        return "Frame";
    case Kind::Other:
        return "Control";
    }
    return "Control";
}

// The text a control shows, for the action log.
QString ShownText(QWidget* w) {
    if (auto* t = dynamic_cast<TextBox*>(w)) return t->Text();
    if (auto* m = dynamic_cast<MultiTextBox*>(w)) return m->Text().left(20);
    if (auto* c = dynamic_cast<ComboBox*>(w)) return c->Text();
    if (auto* b = dynamic_cast<QAbstractButton*>(w)) return b->text();
    if (auto* l = dynamic_cast<Label*>(w)) return l->Caption().left(20);
    if (auto* f = dynamic_cast<Frame*>(w)) return f->Caption();
    if (auto* s = dynamic_cast<HScrollBar*>(w)) return QString::number(s->Value());
    return QString();
}

// "Form1 [换热器前空气参数] TextBox(3) "65"": window caption, enclosing frame, kind, index, text.
QString Describe(QWidget* w) {
    if (!w) return "(none)";
    QString where = w->window()->windowTitle();
    for (QWidget* p = w->parentWidget(); p && p != w->window(); p = p->parentWidget())
        if (auto* f = dynamic_cast<Frame*>(p); f && !f->Caption().isEmpty()) {
            where += " [" + f->Caption() + "]";
            break;
        }
    const auto* c = dynamic_cast<Control*>(w);
    const int index = c ? c->Index() : -1;
    QString s = where + " " + KindName(KindOf(w));
    if (index >= 0) s += QString("(%1)").arg(index);
    const QString text = ShownText(w);
    if (!text.isEmpty()) s += " \"" + text.left(40) + "\"";
    return s;
}

// Shows a text in the log with its length when it is long.
QString Quote(const QString& text) {
    if (text.size() <= 40) return "\"" + text + "\"";
    return QString("\"%1…\" (%2 characters)").arg(text.left(12)).arg(text.size());
}

// A widget the user can reach: visible within its window, not covered completely, and not cut
// off by a disabled container.
bool Reachable(QWidget* w, QWidget* window) {
    return w->isVisibleTo(window) && w->isEnabled() && !w->visibleRegion().isEmpty();
}

// The point a user clicks to act on a control.
QPoint ClickPoint(QWidget* w) {
    return w->rect().center();
}

} // namespace

// The offscreen platform cannot raise windows or grab the keyboard and says so at every try.
QtMessageHandler qtHandler = nullptr;
void QuietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith("This plugin does not support")) return;
    qtHandler(type, context, message);
}

class TestMonkey : public QObject {
    Q_OBJECT

    std::mt19937 rng;
    QTemporaryDir files; // cases, sheets and charts the actions save
    QStringList nasty = NastyTexts();

    // Messages answered, by prompt; program ends intercepted; main windows created afresh.
    std::map<QString, int> messages;
    int ended = 0;
    int recreated = 0;
    QStringList badMessages;

    // The last actions, for a failure report, and the watchdog's view of the current one.
    std::deque<QString> recent;
    std::mutex current;
    QString currentAction;
    std::atomic<qint64> actionStartedMs{-1};
    std::atomic<bool> watching{false};
    std::thread watchdog;

    qint64 slowestMs = 0;
    QString slowestAction;
    QPointer<Window> active;
    QWidget* typedInto = nullptr;    // the box the current action types into
    QSet<QString> userTexts;         // texts the user left in a box (a window may show them again)
    QMap<QString, QString> findings; // figures gone wrong, the first time per control

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    bool Chance(int percent) { return Pick(100) < percent; }

    static qint64 NowMs() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    // ---- Inputs --------------------------------------------------------------------------

    // A number-like text built from random parts: sign, digits, point, exponent, stray characters.
    QString RandomNumberText() {
        static const char* const pieces[] = {"-",  "+",   ".",    "e",    "E", "0", "1", "5", "9",   "00",
                                             "38", "e38", "e-45", "e999", ",", " ", "x", "7", "3.4", "1e"};
        QString s;
        const int n = 1 + Pick(6);
        for (int i = 0; i < n; ++i)
            s += pieces[Pick(static_cast<int>(std::size(pieces)))];
        return s;
    }

    QString RandomText() {
        const int roll = Pick(100);
        if (roll < 65) return nasty[Pick(nasty.size())];
        if (roll < 85) return RandomNumberText();
        // A plain number of some size.
        const double v = std::uniform_real_distribution<double>(-1000, 10000)(rng);
        return QString::number(v, 'g', 1 + Pick(8));
    }

    // ---- Low-level input, as a user gives it ---------------------------------------------

    // The widget that takes the keys and clicks of a control.
    static QWidget* InputWidget(QWidget* w) {
        if (auto* c = dynamic_cast<ComboBox*>(w)) return c->lineEdit();
        if (auto* a = qobject_cast<QAbstractScrollArea*>(w)) return a->viewport();
        return w;
    }

    static void TypeChars(QWidget* w, const QString& text) {
        for (QChar ch : text) {
            if (ch.unicode() < 128 && ch.unicode() >= 32)
                QTest::keyClick(w, ch.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }

    // Replaces a box's text with one paste.
    static void Paste(QWidget* box, const QString& text) {
        ClickInto(box);
        QWidget* in = InputWidget(box);
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(in, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(in, Qt::Key_V, Qt::ControlModifier);
    }

    static void ClickInto(QWidget* w) {
        QWidget* target = InputWidget(w);
        QTest::mouseClick(target, Qt::LeftButton, {},
                          QPoint(qMin(8, target->width() / 2), target->height() / 2));
    }

    // ---- Windows -------------------------------------------------------------------------

    static std::vector<Window*> VisibleWindows() {
        std::vector<Window*> v;
        for (Window* w : Window::LoadedWindows())
            if (w->isVisible()) v.push_back(w);
        return v;
    }

    // Gives the window the focus as a click on it would, letting its activation events run.
    void Activate(Window* w) {
        if (!w->isVisible()) return;
        if (QApplication::activeWindow() != w) {
            w->activateWindow();
            QElapsedTimer t;
            t.start();
            while (QApplication::activeWindow() != w && t.elapsed() < 200) {
                RunPosted();
                if (QApplication::activeWindow() != w) QThread::msleep(1);
            }
        }
        active = w;
    }

    // Runs posted events (window activation, timers that are due) as the event loop would.
    void RunPosted() {
        QElapsedTimer t;
        t.start();
        QCoreApplication::processEvents();
        Limit(t.elapsed(), "posted events after: " + currentAction);
    }

    void Limit(qint64 ms, const QString& what) {
        if (ms > slowestMs) {
            slowestMs = ms;
            slowestAction = what;
        }
        // A hang guard, not a measure of speed: the limit is far above what any handler needs.
        QVERIFY2(ms < kActionLimitMs, qPrintable(QString("%1 ms for %2\n%3").arg(ms).arg(what, Recent())));
    }

    QString Recent() const {
        QString s = "last actions:";
        for (const QString& a : recent)
            s += "\n  " + a;
        return s;
    }

    // The main window is back after an end of the program (the test only records the end).
    void EnsureMainWindow() {
        if (Loaded<Form1>()) return;
        FlushUnloaded();
        Use<Form1>().Show();
        ++recreated;
        Activate(&Use<Form1>());
    }

    // ---- One action ----------------------------------------------------------------------

    // Runs one action and checks that it came back in time and threw nothing.
    void Run(const QString& what, const std::function<void()>& action) {
        {
            std::lock_guard<std::mutex> lock(current);
            currentAction = what;
        }
        recent.push_back(what);
        if (recent.size() > 25) recent.pop_front();
        const std::map<QWidget*, QString> before = ShownTexts();
        QElapsedTimer t;
        t.start();
        actionStartedMs = NowMs();
        try {
            action();
        } catch (const std::exception& e) {
            actionStartedMs = -1;
            QFAIL(qPrintable(QString("exception \"%1\" from %2\n%3").arg(e.what(), what, Recent())));
        } catch (...) {
            actionStartedMs = -1;
            QFAIL(qPrintable(QString("exception from %1\n%2").arg(what, Recent())));
        }
        actionStartedMs = -1;
        Limit(t.elapsed(), what);
        if (QTest::currentTestFailed()) return;
        CheckWrittenFigures(before, what);
        RememberTyped();
        typedInto = nullptr;
        if (QTest::currentTestFailed()) return;
        // A drop-down list left open by a key goes away as a click elsewhere would close it.
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        RunPosted();
    }

    // The text left in the box the action typed into (the box, or the box around its line edit):
    // a window that keeps its inputs shows it again when it opens anew, in a new box.
    void RememberTyped() {
        if (!typedInto) return;
        const auto shown = ShownTexts();
        for (QWidget* w = typedInto; w; w = w->parentWidget()) {
            const auto it = shown.find(w);
            if (it == shown.end()) continue;
            userTexts.insert(it->second);
            return;
        }
    }

    // Every text the windows show: boxes, lists' texts and lines, by control.
    static std::map<QWidget*, QString> ShownTexts() {
        std::map<QWidget*, QString> texts;
        for (Window* w : Window::LoadedWindows())
            for (QWidget* c : w->findChildren<QWidget*>()) {
                if (auto* t = dynamic_cast<TextBox*>(c))
                    texts[c] = t->Text();
                else if (auto* b = dynamic_cast<ComboBox*>(c))
                    texts[c] = b->Text();
                else if (auto* l = dynamic_cast<ListBox*>(c))
                    texts[c] = l->Lines().join('\n');
            }
        return texts;
    }

    // A figure the program writes must be a number that fits its box: "inf" or "nan" (also in a
    // list line such as "空气阻力: infPa"), or a plain number of hundreds of digits, in a box that
    // changed where the user did not type it, is a result gone wrong.
    void CheckWrittenFigures(const std::map<QWidget*, QString>& before, const QString& what) {
        static const QRegularExpression notANumber("(^|[^A-Za-z])-?(inf|nan)(?![a-z])");
        static const QRegularExpression longNumber("^[-+]?[0-9.]{25,}$");
        QSet<QString> earlier;
        for (const auto& b : before)
            earlier.insert(b.second);
        for (const auto& [w, text] : ShownTexts()) {
            auto it = before.find(w);
            if (it != before.end() && it->second == text) continue;
            if (w == typedInto || earlier.contains(text) || userTexts.contains(text)) continue;
            if (text.contains(notANumber) || text.contains(longNumber)) {
                const QString where = Describe(w).section(" \"", 0, 0);
                if (!findings.contains(where))
                    findings[where] =
                        QString("%1 shows \"%2\" after %3\n%4").arg(where, text, what, Recent());
            }
        }
    }

    std::vector<QWidget*> Controls(Window* w) {
        std::vector<QWidget*> v;
        for (QWidget* c : w->findChildren<QWidget*>())
            if (dynamic_cast<Control*>(c) && Reachable(c, w)) v.push_back(c);
        return v;
    }

    void ActOnText(QWidget* c) {
        const QString desc = Describe(c);
        const int roll = Pick(100);
        if (roll < 45) {
            const QString text = RandomText();
            typedInto = c;
            Run("type " + Quote(text) + " into " + desc, [=] {
                ClickInto(c);
                QWidget* in = InputWidget(c);
                QTest::keyClick(in, Qt::Key_A, Qt::ControlModifier);
                if (text.isEmpty())
                    QTest::keyClick(in, Qt::Key_Delete);
                else
                    TypeChars(in, text);
            });
        } else if (roll < 60) {
            const QString text = RandomText();
            typedInto = c;
            Run("append " + Quote(text) + " to " + desc, [=] {
                ClickInto(c);
                QWidget* in = InputWidget(c);
                QTest::keyClick(in, Qt::Key_End);
                TypeChars(in, text);
            });
        } else if (roll < 70) {
            const QString text = RandomText();
            typedInto = c;
            Run("paste " + Quote(text) + " over " + desc, [=] { Paste(c, text); });
        } else if (roll < 80) {
            const int n = 1 + Pick(4);
            typedInto = c;
            Run(QString("erase %1 characters at the end of ").arg(n) + desc, [=] {
                ClickInto(c);
                QWidget* in = InputWidget(c);
                QTest::keyClick(in, Qt::Key_End);
                for (int i = 0; i < n; ++i)
                    QTest::keyClick(in, Qt::Key_Backspace);
            });
        } else if (auto* combo = dynamic_cast<ComboBox*>(c); combo && roll < 90) {
            ChooseEntry(combo);
        } else {
            Run("click " + desc, [=] { ClickInto(c); });
        }
    }

    // Chooses a list entry with the arrow keys or from the opened list.
    void ChooseEntry(ComboBox* c) {
        const QString desc = Describe(c);
        if (Chance(50)) {
            const Qt::Key key = Chance(60) ? Qt::Key_Down : Qt::Key_Up;
            Run(QString(key == Qt::Key_Down ? "arrow down in " : "arrow up in ") + desc, [=] {
                ClickInto(c);
                QTest::keyClick(c, key);
            });
            return;
        }
        const int row = Pick(32);
        Run(QString("choose entry %1 from the list of ").arg(row) + desc, [=] {
            ClickInto(c);
            if (!c->isEnabled() || c->count() == 0) return;
            c->showPopup();
            auto* view = qobject_cast<QListView*>(c->view());
            for (int i = 0; i < 50 && view && !view->isVisible(); ++i)
                QCoreApplication::processEvents();
            if (!view || !view->isVisible()) return;
            const QModelIndex idx = view->model()->index(row % c->count(), 0);
            view->scrollTo(idx);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(idx).center());
        });
    }

    void ActOnScrollBar(HScrollBar* s) {
        const QString desc = Describe(s);
        const int roll = Pick(100);
        if (roll < 40) {
            const int x = Pick(s->width());
            Run(QString("click at x=%1 on ").arg(x) + desc,
                [=] { QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(x, s->height() / 2)); });
        } else if (roll < 65) {
            std::vector<int> to;
            for (int i = 0, n = 1 + Pick(5); i < n; ++i)
                to.push_back(s->Min() + Pick(s->Max() - s->Min() + 1));
            QString path;
            for (int v : to)
                path += QString(" %1").arg(v);
            Run("drag the thumb through" + path + " on " + desc, [=] {
                s->setFocus(Qt::MouseFocusReason);
                s->setSliderDown(true);
                for (int v : to)
                    s->setSliderPosition(v);
                s->setSliderDown(false);
            });
        } else {
            static const Qt::Key keys[] = {Qt::Key_Left,     Qt::Key_Right, Qt::Key_PageUp,
                                           Qt::Key_PageDown, Qt::Key_Home,  Qt::Key_End};
            const Qt::Key key = keys[Pick(6)];
            Run(QString("key %1 on ").arg(QKeySequence(key).toString()) + desc, [=] {
                s->setFocus(Qt::MouseFocusReason);
                QTest::keyClick(s, key);
            });
        }
    }

    void ActOnList(ListBox* l) {
        const QString desc = Describe(l);
        if (l->count() > 0 && Chance(70)) {
            const int row = Pick(l->count());
            Run(QString("click line %1 of ").arg(row) + desc, [=] {
                QTest::mouseClick(l->viewport(), Qt::LeftButton, {},
                                  l->visualItemRect(l->item(row)).center());
            });
            return;
        }
        const Qt::Key key = Chance(50) ? Qt::Key_Down : Qt::Key_Up;
        Run(QString("arrow key in ") + desc, [=] {
            l->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(l, key);
        });
    }

    void ActOnControl(QWidget* c) {
        switch (KindOf(c)) {
        case Kind::TextBox:
        case Kind::MultiTextBox:
        case Kind::ComboBox:
            ActOnText(c);
            break;
        case Kind::ScrollBar:
            ActOnScrollBar(static_cast<HScrollBar*>(c));
            break;
        case Kind::ListBox:
            ActOnList(static_cast<ListBox*>(c));
            break;
        case Kind::Button:
        case Kind::CheckBox:
        case Kind::Option:
            if (Chance(15)) {
                Run("space on " + Describe(c), [=] {
                    c->setFocus(Qt::TabFocusReason);
                    QTest::keyClick(c, Qt::Key_Space);
                });
                break;
            }
            [[fallthrough]];
        default:
            Run("click " + Describe(c), [=] { QTest::mouseClick(c, Qt::LeftButton, {}, ClickPoint(c)); });
        }
    }

    // A key on whatever holds the focus in the window.
    void PressKey(Window* w) {
        struct Press {
            Qt::Key key;
            Qt::KeyboardModifiers mods;
        };
        static const Press keys[] = {{Qt::Key_Tab, {}},
                                     {Qt::Key_Backtab, Qt::ShiftModifier},
                                     {Qt::Key_Left, {}},
                                     {Qt::Key_Right, {}},
                                     {Qt::Key_Up, {}},
                                     {Qt::Key_Down, {}},
                                     {Qt::Key_Home, {}},
                                     {Qt::Key_End, {}},
                                     {Qt::Key_PageUp, {}},
                                     {Qt::Key_PageDown, {}},
                                     {Qt::Key_Return, {}},
                                     {Qt::Key_Enter, {}},
                                     {Qt::Key_Escape, {}},
                                     {Qt::Key_Space, {}},
                                     {Qt::Key_Delete, {}},
                                     {Qt::Key_Backspace, {}},
                                     // Undo, redo, cut and paste of whatever was pasted last.
                                     {Qt::Key_Z, Qt::ControlModifier},
                                     {Qt::Key_Y, Qt::ControlModifier},
                                     {Qt::Key_X, Qt::ControlModifier},
                                     {Qt::Key_V, Qt::ControlModifier}};
        const Press p = keys[Pick(static_cast<int>(std::size(keys)))];
        QWidget* f = w->focusWidget();
        if (!f) f = w;
        typedInto = f;
        Run(QString("key %1 on ").arg(QKeySequence(p.key | p.mods).toString()) + Describe(f),
            [=] { QTest::keyClick(f, p.key, p.mods); });
    }

    void MoveFocus(Window* w, const std::vector<QWidget*>& controls) {
        std::vector<QWidget*> focusable;
        for (QWidget* c : controls)
            if (c->focusPolicy() & Qt::TabFocus) focusable.push_back(c);
        if (focusable.empty()) return;
        QWidget* to = focusable[Pick(static_cast<int>(focusable.size()))];
        Run("focus to " + Describe(to), [=] { to->setFocus(Qt::TabFocusReason); });
        Q_UNUSED(w);
    }

    void FireTimer() {
        std::vector<Timer*> timers;
        for (Window* w : Window::LoadedWindows())
            for (QObject* o : w->findChildren<QObject*>()) // Timer has no meta-object of its own
                if (auto* t = dynamic_cast<Timer*>(o)) timers.push_back(t);
        if (timers.empty()) return;
        Timer* t = timers[Pick(static_cast<int>(timers.size()))];
        auto* owner = qobject_cast<QWidget*>(t->parent());
        Run(QString("timer tick of %1 (interval %2)")
                .arg(owner ? owner->window()->windowTitle() : "?")
                .arg(t->Interval()),
            [=] {
                // A stopped timer does not tick.
                if (t->Enabled() && t->Interval() > 0 && t->Tick && EventsAllowed(owner)) t->Tick(t->Index());
            });
    }

    // The chart window: the mouse moves over the chart (the state under it is read), or the window
    // takes another size.
    void ActOnChart(ChartWindow* c) {
        if (Chance(70)) {
            const QPointF at(Pick(std::max(1, c->Chart->width())), Pick(std::max(1, c->Chart->height())));
            Run(QString("mouse over the chart at %1,%2").arg(at.x()).arg(at.y()), [=] {
                QMouseEvent move(QEvent::MouseMove, at, c->Chart->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                                 Qt::NoModifier);
                QCoreApplication::sendEvent(c->Chart, &move);
            });
            return;
        }
        const QSize size(760 + Pick(900), 480 + Pick(600));
        Run(QString("resize the chart window to %1x%2").arg(size.width()).arg(size.height()),
            [=] { c->resize(size); });
    }

    void ShowDirect() {
        switch (Pick(4)) {
        case 3:
            Run("show the chart window", [] { Use<ChartWindow>().Show(); });
            break;
        case 0:
            Run("show the formula sheet", [] { Use<Form2>().Show(); });
            break;
        case 1:
            Run("show the heat-source window", [] { Use<Form6>().Show(); });
            break;
        default:
            Run("show the customer form", [] { Use<Form7>().Show(); });
            break;
        }
    }

    void Step() {
        EnsureMainWindow();
        std::vector<Window*> windows = VisibleWindows();
        if (windows.empty()) {
            Use<Form1>().Show();
            windows = VisibleWindows();
        }
        // Mostly stay on the window in use; now and then turn to another one.
        Window* w = active;
        if (!w || !w->isVisible() || w->IsUnloaded() || Chance(15))
            w = windows[Pick(static_cast<int>(windows.size()))];
        Activate(w);
        if (QTest::currentTestFailed()) return;

        const int roll = Pick(200);
        if (roll < 4) {
            ShowDirect();
        } else if (roll < 5) {
            Run("close box of " + w->windowTitle(), [=] { w->close(); });
        } else if (roll < 16) {
            FireTimer();
        } else if (roll < 32) {
            PressKey(w);
        } else {
            const std::vector<QWidget*> controls = Controls(w);
            if (auto* chart = dynamic_cast<ChartWindow*>(w); chart && Chance(25)) {
                ActOnChart(chart);
                if (QTest::currentTestFailed()) return;
                FlushUnloaded();
                return;
            }
            if (controls.empty()) return;
            if (roll < 42)
                MoveFocus(w, controls);
            else
                ActOnControl(controls[Pick(static_cast<int>(controls.size()))]);
        }
        if (QTest::currentTestFailed()) return;
        FlushUnloaded();
    }

    // ---- The final check -----------------------------------------------------------------

    // Puts back the main window's design texts, check boxes, enabled rows and colours by copying
    // them from a freshly built main window, control by control in creation order.
    static void RestoreDesignTexts(Form1& f) {
        Form1 fresh;
        const std::vector<Control*> controls = ControlsOf(f), design = ControlsOf(fresh);
        QCOMPARE(controls.size(), design.size());
        // Check boxes first: their Click handlers open and block rows.
        for (size_t i = 0; i < controls.size(); ++i)
            if (auto* c = dynamic_cast<CheckBox*>(controls[i]))
                c->SetValue(dynamic_cast<CheckBox*>(design[i])->Value());
        for (size_t i = 0; i < controls.size(); ++i) {
            if (auto* t = dynamic_cast<TextBox*>(controls[i]))
                t->SetText(dynamic_cast<TextBox*>(design[i])->Text());
            else if (auto* m = dynamic_cast<MultiTextBox*>(controls[i]))
                m->SetText(dynamic_cast<MultiTextBox*>(design[i])->Text());
            else if (auto* c = dynamic_cast<ComboBox*>(controls[i]))
                c->SetText(dynamic_cast<ComboBox*>(design[i])->Text());
            controls[i]->SetEnabled(design[i]->Enabled());
            controls[i]->SetBackColor(design[i]->BackColor());
        }
        f.List1->Clear();
        // The physical rating's fouling, typed in the 焓湿图 window, back to none.
        f.SetFouling(fresh.FoulingWater(), fresh.FoulingAir());
    }

    // The window's controls in creation order (Qt's own inner widgets, such as a list's drop-down,
    // are left out).
    static std::vector<Control*> ControlsOf(QWidget& window) {
        std::vector<Control*> v;
        for (QWidget* w : window.findChildren<QWidget*>())
            if (auto* c = dynamic_cast<Control*>(w)) v.push_back(c);
        return v;
    }

    static QStringList Results(const Form1& f) {
        QStringList r;
        for (TextBox* t : f.Text4.Members())
            r << t->Text();
        for (int k : {1, 2, 3})
            r << f.Text5(k)->Text();
        return r;
    }

    void CheckGivesDefaultResults(const char* when) {
        Form1& f = Use<Form1>();
        f.Show();
        Activate(&f);
        messages.clear();
        Run(QString("计算 ") + when, [&] { QTest::mouseClick(f.Command4, Qt::LeftButton); });
        QVERIFY2(messages.empty(), qPrintable(messages.begin()->first));
        QCOMPARE(Results(f), (QStringList{"2.602546", "0.7777778", "0.7682652", "13.3", "104", "0.99", "11.7",
                                          "19", "DN50"}));
    }

  private slots:
    void initTestCase() {
        qtHandler = qInstallMessageHandler(QuietPlatform);
        SetMsgBoxHandler([this](const QString& prompt, const QString& title) {
            ++messages[title + " | " + prompt];
            if (prompt.isEmpty() || title.isEmpty()) badMessages << title + " | " + prompt;
            // A modal box runs an event loop of its own until it is answered: timers tick and
            // posted events run inside the handler that shows it.
            QCoreApplication::processEvents();
        });
        SetEndProgramHandler([this] { ++ended; });
        // File dialogs answer at once: now and then cancelled; a case, a sheet or a chart is saved into a
        // folder of the test; opening offers the design case or a broken file (never a case the
        // actions saved, whose texts may hold what the checks of written figures would flag).
        QVERIFY(files.isValid());
        QFile design(files.filePath("design.json")), broken(files.filePath("broken.json"));
        QVERIFY(design.open(QIODevice::WriteOnly) && broken.open(QIODevice::WriteOnly));
        design.write(QByteArray::fromStdString(WriteCase(DesignCase{})));
        broken.write("{\"format\": \"quelvane-case\", \"version\": 1");
        design.close();
        broken.close();
        SetFileDialogHandler([this](const FileRequest& r) {
            QCoreApplication::processEvents();
            if (Pick(4) == 0) return QString();
            if (r.kind == FileRequest::Kind::Open)
                return files.filePath(Pick(2) ? "design.json" : "broken.json");
            if (r.caption == U("保存方案")) return files.filePath("saved.json");
            // The chart: an SVG or a name it cannot take (PNG and PDF, slower to encode, are saved
            // by the chart window's own test).
            if (r.caption == U("保存焓湿图")) return files.filePath(Pick(2) ? "chart.svg" : "chart.txt");
            return files.filePath(Pick(2) ? "sheet.pdf" : "sheet.txt");
        });
        SetOpenDocumentHandler([](const QString&) { return true; });
        watching = true;
        watchdog = std::thread([this] {
            while (watching) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                const qint64 started = actionStartedMs;
                if (started >= 0 && NowMs() - started > kWatchdogSeconds * 1000) {
                    std::lock_guard<std::mutex> lock(current);
                    std::fprintf(stderr, "FAIL: no return after %d s from: %s\n", kWatchdogSeconds,
                                 currentAction.toUtf8().constData());
                    std::fflush(stderr);
                    std::abort();
                }
            }
        });
    }

    void cleanupTestCase() {
        watching = false;
        watchdog.join();
        SetMsgBoxHandler({});
        SetEndProgramHandler({});
        SetFileDialogHandler({});
        SetOpenDocumentHandler({});
    }

    void init() {
        AppDesignVars() = DesignVars{};
        messages.clear();
        badMessages.clear();
        findings.clear();
        userTexts.clear();
        recent.clear();
        ended = recreated = 0;
        Use<Form1>().Show();
        QVERIFY(QTest::qWaitForWindowActive(&Use<Form1>()));
        active = &Use<Form1>();
    }

    void cleanup() {
        EndProgram();
        FlushUnloaded();
    }

    // Inputs that once went wrong, replayed as a user gives them.

    // Air flows beyond the number range in the mixing window: "inf" was shown as a flow or
    // ratio (and read back as 0 by the next step). Now the user is told and the box keeps its text.
    void replayMixingFlowsBeyondRange_data() {
        QTest::addColumn<QString>("mainFlow"); // main window's air flow, copied by "取主窗口参数"
        QTest::addColumn<QString>("total");    // typed total, when not copied
        QTest::addColumn<QString>("box");      // "fresh" or "return"
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("panel"); // total, fresh, return, ratio afterwards
        QTest::addColumn<int>("told");
        QTest::newRow("main air flow beyond range copied")
            << "60001.8e308"
            << ""
            << ""
            << "" << QStringList{"60001.8e308", "", "", "15"} << 1;
        QTest::newRow("total beyond range, fresh air pasted")
            << ""
            << "1e999"
            << "fresh"
            << "1" << QStringList{"1e999", "1", "", "15"} << 1;
        QTest::newRow("fresh air beyond range") << ""
                                                << "6000"
                                                << "fresh"
                                                << "1e999" << QStringList{"6000", "1e999", "", "15"} << 1;
        QTest::newRow("difference beyond range")
            << ""
            << "1.7e308"
            << "return"
            << "-1.7e308" << QStringList{"1.7e308", "", "-1.7e308", "15"} << 1;
        QTest::newRow("ratio beyond range") << ""
                                            << "0.1"
                                            << "fresh"
                                            << "1e306" << QStringList{"0.1", "1E+306", "-1E+306", "15"} << 0;
    }

    void replayMixingFlowsBeyondRange() {
        QFETCH(QString, mainFlow);
        QFETCH(QString, total);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QStringList, panel);
        QFETCH(int, told);
        Form1& main = Use<Form1>();
        Form5& f = Use<Form5>();
        f.Show();
        Activate(&f);
        if (!mainFlow.isEmpty()) {
            Paste(main.Combo1, mainFlow);
            QTest::mouseClick(f.Command6, Qt::LeftButton);
        } else {
            Paste(f.Combo1, total);
            Paste(box == "fresh" ? f.Combo2 : f.Combo3, typed);
        }
        QCOMPARE((QStringList{f.Combo1->Text(), f.Combo2->Text(), f.Combo3->Text(), f.Combo4->Text()}),
                 panel);
        QCOMPARE(messages.size(), static_cast<size_t>(told ? 1 : 0));
        if (told) QCOMPARE(messages.begin()->first, U("提示 | 风量超出数值范围"));
    }

    void randomActions() {
        unsigned seed = kSeed;
        int actions = kActions;
        if (qEnvironmentVariableIsSet("QUELVANE_MONKEY_SEED"))
            seed = qEnvironmentVariable("QUELVANE_MONKEY_SEED").toUInt();
        if (qEnvironmentVariableIsSet("QUELVANE_MONKEY_ACTIONS"))
            actions = qEnvironmentVariableIntValue("QUELVANE_MONKEY_ACTIONS");
        qInfo("seed %u, %d actions", seed, actions);
        rng.seed(seed);
        slowestMs = 0;

        // The windows nothing opens are shown directly.
        Use<Form6>().Show();
        Use<Form2>().Show();
        Use<Form7>().Show();

        QElapsedTimer total;
        total.start();
        for (int n = 0; n < actions; ++n) {
            Step();
            if (QTest::currentTestFailed()) {
                qInfo("failed at action %d of seed %u", n, seed);
                return;
            }
        }
        qInfo("%d actions in %lld ms; slowest %lld ms: %s", actions, static_cast<long long>(total.elapsed()),
              static_cast<long long>(slowestMs), qPrintable(slowestAction));
        int answered = 0;
        for (const auto& m : messages)
            answered += m.second;
        qInfo("%d messages answered (%d different), %d program ends, main window created afresh %d times",
              answered, static_cast<int>(messages.size()), ended, recreated);
        for (const auto& m : messages)
            qInfo("  %5d x %s", m.second, qPrintable(QString(m.first).replace(QChar(13), " / ").left(100)));
        QVERIFY2(badMessages.isEmpty(), qPrintable(badMessages.join('\n')));
        QVERIFY2(findings.isEmpty(), qPrintable(QStringList(findings.values()).join("\n\n")));

        // The windows are still usable: the main window's check gives the default results with
        // the design texts put back, and again in a main window created afresh.
        EnsureMainWindow();
        RestoreDesignTexts(Use<Form1>());
        CheckGivesDefaultResults("with the design texts put back");
        if (QTest::currentTestFailed()) return;
        Use<Form1>().Unload();
        FlushUnloaded();
        CheckGivesDefaultResults("in a main window created afresh");
    }
};

QTEST_MAIN(TestMonkey)
#include "tst_monkey.moc"
