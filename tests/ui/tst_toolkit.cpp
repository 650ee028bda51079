// The window toolkit: the control behaviour the windows rely on, where Qt's own differs.
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QFontMetrics>
#include <QListView>
#include <QStyleOptionSlider>
#include <QtTest>
#include <memory>

#include "toolkit/Toolkit.h"

using namespace quelvane::ui;

namespace {

// A window whose controls each test creates; the log records events in order.
class TestWindow : public Window {
  public:
    // Leaves room for every control the tests place: the widest reach is the second option frame
    // at 3200 + 2000 = 5200 across, and the tallest is the tab test's lower box at 2000 + 300 =
    // 2300 down.
    TestWindow() { SetClientSize(6000, 4000); }
    QStringList log;
    // The closure keeps this window's pointer, so the window must outlive any control holding it.
    // A negative index logs the name alone, otherwise the name and the index: Logger("Option") on
    // button 2 logs "Option2".
    Event Logger(const QString& what) {
        return [this, what](int index) { log << (index < 0 ? what : what + QString::number(index)); };
    }
};

// The counters are static so that they outlive each form. Tests that read them reset them first,
// because forms from earlier tests also count.
class LifetimeForm : public Window {
  public:
    LifetimeForm() {
        // "design" is the text a freshly built form shows. windowLifetime uses it to tell a
        // recreated form from one that kept a typed text.
        Text1 = new TextBox(this, {120, 120, 975, 270}, "design");
        ++created;
    }
    TextBox* Text1;
    static inline int created = 0;
    static inline int unloadEvents = 0;

  protected:
    // Counting here shows which paths raise the unload event: Unload and the close box do, and
    // EndProgram does not.
    void Form_Unload() override { ++unloadEvents; }
};

// A second window class, used to take activation away from the test window and as a second loaded
// form.
class OtherForm : public Window {
  public:
    OtherForm() { SetClientSize(2000, 2000); }
};

} // namespace

class TestToolkit : public QObject {
    Q_OBJECT

  private:
    // The controls each test creates are children of this window, so resetting it destroys them
    // too.
    std::unique_ptr<TestWindow> w;

    // Each test calls this first. A window left by an earlier test is replaced, and destroyed with
    // its controls.
    TestWindow* Open() {
        w = std::make_unique<TestWindow>();
        return w.get();
    }
    // Keyboard and mouse tests need an active window. A timeout returns false, which the callers'
    // QVERIFY turns into a failure.
    bool Activate() {
        w->Show();
        return QTest::qWaitForWindowActive(w.get());
    }

  private slots:
    // Runs after every test function. The window goes first, then FlushUnloaded deletes windows
    // unloaded through Use, as windowLifetime shows by its QPointer going null only after that
    // call.
    void cleanup() {
        w.reset();
        FlushUnloaded();
    }

    // Each expected pixel value is the input divided by 15, rounded: 528 / 15 = 35.2 gives 35,
    // 1035 / 15 = 69, and the rectangle 960, 240, 795, 270 gives 64, 16, 53, 18.
    void twipsAndColours() {
        QCOMPARE(Px(15), 1);
        QCOMPARE(Px(528), 35);
        QCOMPARE(Px(1035), 69);
        QCOMPARE(ToRect({960, 240, 795, 270}), QRect(64, 16, 53, 18));
        QCOMPARE(ToQColor(Rgb(255, 0, 0)), QColor(255, 0, 0));
        // Here 0xC0 = 192 lies in the third byte, so the colour is blue.
        QCOMPARE(ToQColor(0x00C00000), QColor(0, 0, 192)); // 0x00BBGGRR
        // The menu bar and button face constants both give the grey 212, 208, 200, which is also
        // what the disabled box below is expected to keep.
        QCOMPARE(ToQColor(vbMenuBar), QColor(212, 208, 200));
        QCOMPARE(ToQColor(vbWindowBackground), QColor(255, 255, 255));
        QCOMPARE(ToQColor(vbTitleBarText), QColor(255, 255, 255));
        QCOMPARE(ToQColor(vbHighlightText), QColor(255, 255, 255));
        QCOMPARE(ToQColor(vbButtonFace), QColor(212, 208, 200));
    }

    // Child rectangles are relative to their parent frame. 1104 / 15 = 73.6 rounds up to 74 in the
    // text box's expected geometry, and 2415 / 15 = 161 for the frame's height.
    void placementAndColoursOfControls() {
        Open();
        auto* f = new Frame(w.get(), {120, 720, 1935, 2415}, "frame");
        auto* t = new TextBox(f, {960, 1104, 795, 270}, "65");
        t->SetBackColor(vbTitleBarText);
        auto* l = new Label(f, {120, 240, 615, 255}, "x");
        l->SetForeColor(Rgb(0, 0, 255));
        QCOMPARE(f->geometry(), QRect(8, 48, 129, 161));
        QCOMPARE(t->geometry(), QRect(64, 74, 53, 18));
        // BackColor hands back the system colour constant as given, while the palette holds its
        // resolved value, white.
        QCOMPARE(t->BackColor(), vbTitleBarText);
        QCOMPARE(t->palette().color(QPalette::Base), QColor(255, 255, 255));
        t->SetBackColor(vbMenuBar);
        t->SetEnabled(false);
        // A disabled box keeps the colour it was given.
        QCOMPARE(t->palette().color(QPalette::Disabled, QPalette::Base), QColor(212, 208, 200));
        QCOMPARE(l->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    }

    void fontHasChineseGlyphs() {
        // The expected 14 px equals 10.5 points at 96 dots per inch (10.5 × 96 / 72). The 12 px of
        // DefaultFont below equals 9 points on the same scale.
        QFont f = SongTi(10.5);
        QCOMPARE(f.pixelSize(), 14);
        QFontInfo info(f);
        QVERIFY2(info.family().contains("CJK") || info.family() == QString::fromUtf8("宋体") ||
                     info.family() == "SimSun",
                 qPrintable(info.family()));
        // Checks that the resolved font itself holds a glyph for 计, not just that some family was
        // matched.
        QVERIFY(QFontMetrics(f).inFontUcs4(QString::fromUtf8("计").toUcs4().at(0)));
        QCOMPARE(DefaultFont().pixelSize(), 12);
    }

    // A write of the text the box already shows raises nothing. A differing write raises Change at
    // once, and typing raises it once per key.
    void textBoxChangeOnlyOnDifferingWrite() {
        Open();
        auto* t = new TextBox(w.get(), {0, 0, 1500, 300}, "1");
        QString seen;
        t->Change = [&](int) {
            w->log << "Change";
            seen = t->Text();
        };
        t->SetText("1");
        QCOMPARE(w->log, QStringList());
        t->SetText("2");
        QCOMPARE(w->log, QStringList{"Change"});
        // The handler reads the box's text, so the text must already be stored before Change is
        // raised.
        QCOMPARE(seen, QString("2")); // raised inside the write, with the new text
        QVERIFY(Activate());
        t->SetFocus();
        // Selecting all first makes "3" replace the "2" rather than add to it, so the final text
        // is "34".
        t->selectAll();
        QTest::keyClicks(t, "34");
        // The first entry comes from SetText("2"), and the other two from the two typed keys.
        QCOMPARE(w->log, (QStringList{"Change", "Change", "Change"}));
        QCOMPARE(t->Text(), QString("34"));
    }

    // The same rules for the multi-line box. Without a selection, the typed "c" is added and
    // raises one Change.
    void multiLineBoxChangeOnlyOnDifferingWrite() {
        Open();
        auto* t = new MultiTextBox(w.get(), {0, 0, 3000, 600}, "a");
        t->Change = w->Logger("Change");
        t->SetText("a");
        QCOMPARE(w->log, QStringList());
        t->SetText("b");
        QCOMPARE(w->log, QStringList{"Change"});
        QVERIFY(Activate());
        t->SetFocus();
        QTest::keyClicks(t, "c");
        QCOMPARE(w->log, (QStringList{"Change", "Change"}));
    }

    // AddItem and Clear never raise events. Clear empties the text even when it was typed, and a
    // later write of an empty text to the empty box raises nothing.
    void comboWriteClearAddItem() {
        Open();
        auto* c = new ComboBox(w.get(), {0, 0, 1500, 300}, "1.5");
        c->Change = w->Logger("Change");
        c->Click = w->Logger("Click");
        // AddItem on the empty list keeps the text.
        c->AddItem("0.1");
        c->AddItem("0.2");
        QCOMPARE(c->Text(), QString("1.5"));
        QCOMPARE(c->ListCount(), 2);
        // Clear with entries and without: the text is emptied, nothing is raised.
        c->Clear();
        QCOMPARE(c->Text(), QString());
        QCOMPARE(c->ListCount(), 0);
        c->SetText("typed");
        c->Clear();
        QCOMPARE(c->Text(), QString());
        // This single Change comes from SetText("typed"). Neither Clear raised one, although the
        // second emptied "typed".
        QCOMPARE(w->log, QStringList{"Change"});
        c->SetText("");
        QCOMPARE(w->log, QStringList{"Change"});
        c->SetText("3");
        QCOMPARE(w->log, (QStringList{"Change", "Change"}));
    }

    // Choosing from the list, by mouse or arrow key, raises only Click. The extra text box exists
    // to take the focus away from the combo box later.
    void comboListChoiceRaisesClickNotChange() {
        Open();
        auto* other = new TextBox(w.get(), {0, 600, 1500, 300}, "");
        auto* c = new ComboBox(w.get(), {0, 0, 1500, 300}, "x");
        for (const char* s : {"0.1", "0.2", "0.3"})
            c->AddItem(s);
        c->Change = w->Logger("Change");
        c->Click = w->Logger("Click");
        QVERIFY(Activate());
        c->SetFocus();
        // From the drop-down list with the mouse.
        c->showPopup();
        QListView* view = qobject_cast<QListView*>(c->view());
        QVERIFY(view);
        QTRY_VERIFY(view->isVisible());
        // Row 1 is "0.2". The click goes to the list's viewport at the row's centre, where a mouse
        // click on the list lands.
        const QPoint at = view->visualRect(view->model()->index(1, 0)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTRY_VERIFY(!view->isVisible());
        QCOMPARE(c->Text(), QString("0.2"));
        QCOMPARE(w->log, QStringList{"Click"});
        // With the arrow key.
        QTest::keyClick(c, Qt::Key_Down);
        QCOMPARE(c->Text(), QString("0.3"));
        QCOMPARE(w->log, (QStringList{"Click", "Click"}));
        // Typing raises Change per key; leaving the box with a text that matches an entry, or
        // pressing Enter, chooses nothing.
        c->lineEdit()->selectAll();
        QTest::keyClicks(c, "0.1");
        // The three Change entries are one per typed character of "0.1". Replacing the selection
        // this way raises no Click, although "0.1" is an entry.
        QCOMPARE(w->log, (QStringList{"Click", "Click", "Change", "Change", "Change"}));
        QTest::keyClick(c, Qt::Key_Return);
        other->SetFocus();
        QCOMPARE(w->log, (QStringList{"Click", "Click", "Change", "Change", "Change"}));
        QCOMPARE(c->Text(), QString("0.1"));
        QCOMPARE(c->ListCount(), 3); // Enter appends nothing
    }

    // A list box raises Click when the user chooses, by mouse or arrow key. Clear and AddItem
    // leave nothing chosen (ListIndex -1) and raise nothing.
    void listBoxClickOnChoiceOnly() {
        Open();
        auto* l = new ListBox(w.get(), {0, 0, 3000, 2000});
        l->Click = w->Logger("Click");
        l->AddItem("a");
        l->AddItem("b");
        QVERIFY(Activate());
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(1)).center());
        QCOMPARE(l->ListIndex(), 1);
        QCOMPARE(w->log, QStringList{"Click"});
        QTest::keyClick(l, Qt::Key_Up);
        QCOMPARE(l->ListIndex(), 0);
        QCOMPARE(w->log, (QStringList{"Click", "Click"}));
        l->Clear();
        l->AddItem("c");
        QCOMPARE(l->Lines(), QStringList{"c"});
        QCOMPARE(l->ListIndex(), -1);
        QCOMPARE(w->log, (QStringList{"Click", "Click"}));
    }

    void focusEventsInOrder() {
        Open();
        auto* a = new TextBox(w.get(), {0, 0, 1500, 300}, "");
        auto* b = new TextBox(w.get(), {0, 400, 1500, 300}, "");
        auto* button = new CommandButton(w.get(), {0, 800, 1500, 375}, "ok");
        a->GotFocus = w->Logger("a.Got");
        a->LostFocus = w->Logger("a.Lost");
        b->GotFocus = w->Logger("b.Got");
        b->LostFocus = w->Logger("b.Lost");
        button->Click = w->Logger("Click");
        QVERIFY(Activate());
        a->SetFocus();
        // Clearing here drops the a.Got raised by SetFocus, so that only the Tab's events are
        // compared.
        w->log.clear();
        QTest::keyClick(a, Qt::Key_Tab);
        QCOMPARE(w->log, (QStringList{"a.Lost", "b.Got"}));
        w->log.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        // Focus leaves b when the button is clicked, and b's LostFocus comes before the button's
        // Click.
        QCOMPARE(w->log, (QStringList{"b.Lost", "Click"}));
    }

    void focusReturningFromAnotherWindowRaisesNothing() {
        Open();
        auto* a = new TextBox(w.get(), {0, 0, 1500, 300}, "");
        auto* b = new TextBox(w.get(), {0, 400, 1500, 300}, "");
        a->GotFocus = w->Logger("a.Got");
        a->LostFocus = w->Logger("a.Lost");
        b->GotFocus = w->Logger("b.Got");
        QVERIFY(Activate());
        a->SetFocus();
        QCOMPARE(w->log, QStringList{"a.Got"});
        // Activating another window and coming back must leave a focused without raising a.Lost or
        // a.Got a second time.
        OtherForm other;
        other.Show();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        w->Show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QCOMPARE(QApplication::focusWidget(), a);
        QCOMPARE(w->log, QStringList{"a.Got"});
        // The focus moving on within the window then ends a's focus as usual.
        b->SetFocus();
        QCOMPARE(w->log, (QStringList{"a.Got", "a.Lost", "b.Got"}));
    }

    // Control arrays may have gaps (indices 0 and 3). On attaches one handler to every member and
    // passes the member's index. Check1(0) starts checked, so its click logs 0.
    void checkAndOptionClicksWithIndex() {
        Open();
        auto* f = new Frame(w.get(), {0, 0, 4000, 2000}, "");
        ControlArray<CheckBox> Check1;
        ControlArray<OptionButton> Option1;
        Check1.Add(0, new CheckBox(f, {120, 120, 1200, 255}, "a", 1));
        Check1.Add(3, new CheckBox(f, {120, 480, 1200, 255}, "b"));
        Option1.Add(0, new OptionButton(f, {1800, 120, 1200, 255}, "x", true));
        Option1.Add(1, new OptionButton(f, {1800, 480, 1200, 255}, "y"));
        Check1.On(&CheckBox::Click,
                  [&](int i) { w->log << QString("Check%1=%2").arg(i).arg(Check1(i)->Value()); });
        Option1.On(&OptionButton::Click, w->Logger("Option"));
        QVERIFY(Activate());
        QTest::mouseClick(Check1(3), Qt::LeftButton);
        QTest::mouseClick(Check1(0), Qt::LeftButton);
        QTest::mouseClick(Option1(1), Qt::LeftButton);
        // Clicking the button that is already selected raises no second Click, as the three-entry
        // log shows.
        QTest::mouseClick(Option1(1), Qt::LeftButton); // already selected
        QCOMPARE(w->log, (QStringList{"Check3=1", "Check0=0", "Option1"}));
        QVERIFY(!Option1(0)->Value());
        // A write from code raises Click too, with the member's index.
        Check1(3)->SetValue(0);
        QCOMPARE(w->log.last(), QString("Check3=0"));
    }

    // An option group is one tab stop, entered on its selected button from either side; the arrow
    // keys move the selection, and the stop moves with it. A group with nothing selected is
    // entered on its first button.
    void tabEntersAnOptionGroupOnItsSelectedButton() {
        // Tab order follows creation: a, then the first group, then b, then the second group. Only
        // button 1 of the first group starts selected, and the second group starts with nothing
        // selected.
        Open();
        auto* a = new TextBox(w.get(), {0, 0, 1500, 300}, "");
        auto* f = new Frame(w.get(), {0, 400, 3000, 1500}, "");
        ControlArray<OptionButton> Option1;
        for (int i = 0; i < 3; ++i)
            Option1.Add(i, new OptionButton(f, {120, 240 + 360 * i, 1200, 255}, QString::number(i), i == 1));
        auto* b = new TextBox(w.get(), {0, 2000, 1500, 300}, "");
        auto* g = new Frame(w.get(), {3200, 400, 2000, 1500}, "");
        ControlArray<OptionButton> Option2;
        for (int i = 0; i < 2; ++i)
            Option2.Add(i, new OptionButton(g, {120, 240 + 360 * i, 1200, 255}, QString::number(i)));
        Option1.On(&OptionButton::Click, w->Logger("Option"));
        QVERIFY(Activate());
        a->SetFocus();
        QTest::keyClick(a, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Option1(1));
        QTest::keyClick(Option1(1), Qt::Key_Tab); // leaves the group at once
        QCOMPARE(QApplication::focusWidget(), b);
        QTest::keyClick(b, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), Option1(1));
        QTest::keyClick(Option1(1), Qt::Key_Down); // the arrow selects the next button
        QCOMPARE(QApplication::focusWidget(), Option1(2));
        QVERIFY(Option1(2)->Value());
        // The arrow's move raised Click on button 2, logged with its index.
        QCOMPARE(w->log, QStringList{"Option2"});
        a->SetFocus();
        QTest::keyClick(a, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Option1(2));
        // Selected from code: the stop follows too.
        Option1(0)->SetValue(true);
        a->SetFocus();
        QTest::keyClick(a, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Option1(0));
        // Nothing selected in the second group: its first button is its stop.
        b->SetFocus();
        QTest::keyClick(b, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Option2(0));
    }

    void labelAndPictureClick() {
        Open();
        auto* l = new Label(w.get(), {0, 0, 1500, 255}, "label");
        auto* p = new Picture(w.get(), {0, 600, 405, 315});
        l->Click = w->Logger("Label");
        p->Click = w->Logger("Picture");
        QVERIFY(Activate());
        QTest::mouseClick(l, Qt::LeftButton);
        QTest::mouseClick(p, Qt::LeftButton);
        // A right click on the picture raises nothing, so the log holds just two entries.
        QTest::mouseClick(p, Qt::RightButton);
        QCOMPARE(w->log, (QStringList{"Label", "Picture"}));
    }

    // Disabling the frame blocks clicks and typing in its children while their own Enabled
    // settings stay true. Enabling the frame again makes them react.
    void disabledFrameBlocksInput() {
        Open();
        auto* f = new Frame(w.get(), {0, 0, 4000, 2000}, "frame");
        auto* c = new CheckBox(f, {120, 240, 1200, 255}, "a");
        auto* t = new TextBox(f, {120, 600, 1200, 270}, "");
        c->Click = w->Logger("Click");
        t->Change = w->Logger("Change");
        QVERIFY(Activate());
        f->SetEnabled(false);
        QTest::mouseClick(c, Qt::LeftButton);
        QTest::mouseClick(t, Qt::LeftButton);
        QTest::keyClicks(t, "12");
        QCOMPARE(c->Value(), 0);
        QCOMPARE(t->Text(), QString());
        QCOMPARE(w->log, QStringList());
        QVERIFY(c->Enabled() && t->Enabled()); // their own settings are unchanged
        QVERIFY(!f->Enabled());
        f->SetEnabled(true);
        QTest::mouseClick(c, Qt::LeftButton);
        QCOMPARE(w->log, QStringList{"Click"});
    }

    void scrollBarChangeAndScroll() {
        Open();
        // Change is raised by writes and when a drag ends, and Scroll by each step of the drag.
        // Both handlers log the value current when raised.
        auto* s = new HScrollBar(w.get(), {0, 0, 1815, 255}, 1, 30, 15);
        s->Change = [&](int) { w->log << QString("Change%1").arg(s->Value()); };
        s->Scroll = [&](int) { w->log << QString("Scroll%1").arg(s->Value()); };
        s->SetValue(20);
        QCOMPARE(w->log, QStringList{"Change20"});
        QVERIFY(Activate());
        // The option is built from the bar's own range and value so that the style reports where
        // the thumb now lies. The press must land on the thumb for the moves to drag it.
        QStyleOptionSlider opt;
        opt.initFrom(s);
        opt.orientation = Qt::Horizontal;
        opt.minimum = s->minimum();
        opt.maximum = s->maximum();
        opt.sliderPosition = s->value();
        opt.sliderValue = s->value();
        opt.singleStep = 1;
        opt.pageStep = 1;
        opt.subControls = QStyle::SC_All;
        const QRect thumb =
            s->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, s);
        w->log.clear();
        QTest::mousePress(s, Qt::LeftButton, {}, thumb.center());
        QTest::mouseMove(s, thumb.center() + QPoint(12, 0));
        QTest::mouseMove(s, thumb.center() + QPoint(24, 0));
        QTest::mouseRelease(s, Qt::LeftButton, {}, thumb.center() + QPoint(24, 0));
        QVERIFY2(w->log.size() >= 2, qPrintable(w->log.join(',')));
        // Every entry but the last must be Scroll, and the release ends the drag with one Change
        // holding the final value.
        for (int i = 0; i < w->log.size() - 1; ++i)
            QVERIFY(w->log[i].startsWith("Scroll"));
        QCOMPARE(w->log.last(), QString("Change%1").arg(s->Value()));
        QVERIFY(s->Value() > 20);
        const int before = s->Value();
        w->log.clear();
        // A click near the left end, 3 px in, steps the value down by one and raises one Change.
        QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(3, s->height() / 2)); // left arrow
        QCOMPARE(w->log, QStringList{QString("Change%1").arg(before - 1)});
    }

    // The timer counts from its creation, so 300 ms on, at most 9700 remain. Enabling an already
    // running timer keeps the count. Writing the interval restarts it even when the value is the
    // same, and interval 0 stops the count (-1) while Enabled stays true.
    void timerIntervalWriteRestartsTheCount() {
        Open();
        auto* t = new Timer(w.get(), 10000);
        QTest::qWait(300);
        const int before = t->RemainingMs();
        QVERIFY(before <= 9700);
        t->SetEnabled(true); // already running: the count goes on
        QVERIFY(t->RemainingMs() <= before);
        t->SetInterval(10000); // restarts
        QVERIFY(t->RemainingMs() > 9900);
        t->SetInterval(0);
        QCOMPARE(t->RemainingMs(), -1);
        QVERIFY(t->Enabled());
    }

    void timerTicksWithIndexAndStopsWhenDisabled() {
        Open();
        // Built disabled, so no tick may come within the first 100 ms. The handler disables the
        // timer at its first tick, so the later wait must see just one tick, carrying the index
        // set here.
        auto* t = new Timer(w.get(), 20, false);
        t->SetIndex(2);
        int ticks = 0, index = -1;
        t->Tick = [&](int i) {
            ++ticks;
            index = i;
            t->SetEnabled(false);
        };
        QTest::qWait(100);
        QCOMPARE(ticks, 0);
        t->SetEnabled(true);
        QTRY_COMPARE(ticks, 1);
        QCOMPARE(index, 2);
        QTest::qWait(100);
        QCOMPARE(ticks, 1);
    }

    // Use creates the form on first use without showing it. Hide keeps the same form and its
    // texts, while Unload raises the unload event once and stops its events. The next Use then
    // builds a new form.
    void windowLifetime() {
        LifetimeForm::created = 0;
        LifetimeForm::unloadEvents = 0;
        QVERIFY(!Loaded<LifetimeForm>());
        LifetimeForm& f = Use<LifetimeForm>(); // created on first use, not shown
        QCOMPARE(LifetimeForm::created, 1);
        QVERIFY(!f.isVisible());
        f.Text1->SetText("typed");
        f.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.Hide();
        QCOMPARE(&Use<LifetimeForm>(), &f); // Hide keeps the window and its texts
        QCOMPARE(Use<LifetimeForm>().Text1->Text(), QString("typed"));
        int changes = 0;
        f.Text1->Change = [&](int) { ++changes; };
        f.Unload();
        QCOMPARE(LifetimeForm::unloadEvents, 1);
        // f can still be touched here because an unloaded form is deleted only by FlushUnloaded.
        f.Text1->SetText("after"); // unloaded, not yet deleted: raises nothing
        QCOMPARE(changes, 0);
        QVERIFY(!Loaded<LifetimeForm>());
        QCOMPARE(Use<LifetimeForm>().Text1->Text(), QString("design")); // created afresh
        QCOMPARE(LifetimeForm::created, 2);
        // The close box unloads.
        QPointer<LifetimeForm> second = &Use<LifetimeForm>();
        second->Show();
        QVERIFY(QTest::qWaitForWindowExposed(second.data()));
        // Closing through the close box unloads like Unload does. The QPointer becomes null only
        // once FlushUnloaded has run.
        QVERIFY(second->close());
        QCOMPARE(LifetimeForm::unloadEvents, 2);
        QVERIFY(!Loaded<LifetimeForm>());
        FlushUnloaded();
        QVERIFY(second.isNull());
    }

    // Deleting a window whose text box holds the focus must not raise that box's LostFocus.
    void noEventsWhileAWindowIsDestroyed() {
        int lost = 0;
        {
            auto* f = new LifetimeForm;
            f->Text1->LostFocus = [&](int) { ++lost; };
            f->Show();
            QVERIFY(QTest::qWaitForWindowActive(f));
            f->Text1->SetFocus();
            QCOMPARE(QApplication::focusWidget(), f->Text1);
            delete f;
        }
        QCOMPARE(lost, 0);
    }

    void endProgramClosesEveryWindowWithoutHandlers() {
        int ended = 0;
        // The previous handler is restored before any check, since a failing QCOMPARE returns from
        // the test at once and would otherwise leave this handler in place.
        EndProgramHandler previous = SetEndProgramHandler([&] { ++ended; });
        LifetimeForm::unloadEvents = 0;
        Use<LifetimeForm>().Show();
        Use<OtherForm>().Show();
        EndProgram();
        SetEndProgramHandler(previous);
        QCOMPARE(ended, 1);
        QVERIFY(!Loaded<LifetimeForm>());
        QVERIFY(!Loaded<OtherForm>());
        // EndProgram unloads both windows without raising Form_Unload, and calls the end handler
        // exactly once.
        QCOMPARE(LifetimeForm::unloadEvents, 0);
        FlushUnloaded();
        QVERIFY(Window::LoadedWindows().empty());
    }

    // Prompts break at phrase boundaries. Widths here count an ideograph or a full-width mark as 2
    // and any other character as 1. "排数必须是1、2、3、4、6或8（当前为5），" is 39 wide: 排数必须是
    // 10, then "1、" "2、" "3、" "4、" 3 each, "6或8" 4, "（当前为5）" 11, "，" 2; with
    // "传热系数无法计算" (16) it is 55. At a limit of 54 a break between characters would leave "算"
    // alone on the second line; here the second line is the whole last phrase.
    void promptsWrapAtPhrases_data() {
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<double>("limit");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("fits") << Q("请选择已知空气参数") << 40.0 << QStringList{Q("请选择已知空气参数")};
        QTest::newRow("phrase after the comma")
            << Q("排数必须是1、2、3、4、6或8（当前为5），传热系数无法计算") << 54.0
            << QStringList{Q("排数必须是1、2、3、4、6或8（当前为5），"), Q("传热系数无法计算")};
        // Seven ideographs (14) to a line: "算" would stand alone; "计" goes down with it.
        QTest::newRow("no character alone")
            << Q("传热系数无法计算") << 14.0 << QStringList{Q("传热系数无法"), Q("计算")};
        // Blanks are boundaries and are not carried to a line's end: "无法保存结果文件 " is 17,
        // the path with its "：" 39, "Permission denied" 17.
        QTest::newRow("blanks and a path")
            << Q("无法保存结果文件 /home/user/very/long/folder/sheet.pdf：Permission denied") << 40.0
            << QStringList{Q("无法保存结果文件"), Q("/home/user/very/long/folder/sheet.pdf："),
                           "Permission denied"};
        // A line break already in the prompt is kept as a break.
        QTest::newRow("line breaks kept") << "a\nb" << 40.0 << QStringList{"a", "b"};
    }

    void promptsWrapAtPhrases() {
        QFETCH(QString, prompt);
        QFETCH(double, limit);
        QFETCH(QStringList, lines);
        // WrapAtPhrases measures through the function it is given, so these counts decide the
        // breaks. 0x2E80 is the start of the CJK radicals block, and every ideograph and
        // full-width mark used here lies above it.
        auto width = [](const QString& s) {
            double w = 0;
            for (QChar c : s)
                w += c.unicode() >= 0x2E80 ? 2 : 1;
            return w;
        };
        // The result is one string with '\n' between lines, split here to compare line by line.
        QCOMPARE(WrapAtPhrases(prompt, width, limit).split('\n'), lines);
    }

    // With Qt's Chinese translations installed, the message box's button reads "确定" and the file
    // dialogs' buttons "保存" / "取消"; the box shows its prompt in the lines given, none wider than
    // its text area (so that Qt does not break them again) and none a single character.
    void qtDialogsSpeakChinese() {
        QVERIFY(InstallQtChineseTranslations());
        QVERIFY(InstallQtChineseTranslations()); // once per run: a second call changes nothing
        const QString prompt =
            Q("表冷器校核计算失败：排数必须是1、2、3、4、6或8（当前为5），传热系数无法计算。"
              "请在表冷器参数中输入1、2、3、4、6或8排后重新计算。");
        QString button, shown;
        bool linesFit = true;
        // The zero-delay timer fires once MsgBox's modal loop is running. It reads the box's
        // button, text and label width, then accepts the box so MsgBox returns. A missing label
        // counts as a line not fitting.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            button = box->button(QMessageBox::Ok)->text();
            shown = box->text();
            const QLabel* label = box->findChild<QLabel*>("qt_msgbox_label");
            for (const QString& line : shown.split('\n'))
                if (!label ||
                    QFontMetrics(label->font()).horizontalAdvance(line) > label->contentsRect().width())
                    linesFit = false;
            box->accept();
        });
        MsgBox(prompt);
        QCOMPARE(button, Q("确定"));
        QVERIFY2(shown.contains('\n'), qPrintable(shown));
        // Removing the breaks must give the prompt exactly, so wrapping only adds '\n' and drops
        // or adds no character.
        QCOMPARE(QString(shown).remove('\n'), prompt);
        for (const QString& line : shown.split('\n'))
            QVERIFY2(line.size() > 1, qPrintable(shown));
        QVERIFY2(linesFit, qPrintable(shown));

        QFileDialog dialog(nullptr, Q("保存结果"));
        // Qt's own dialog is needed so that its button box, with the translated texts, exists as a
        // child to find. Save mode gives it a Save button.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        QVERIFY(buttons);
        QVERIFY2(buttons->button(QDialogButtonBox::Save)->text().contains(Q("保存")),
                 qPrintable(buttons->button(QDialogButtonBox::Save)->text()));
        QVERIFY2(buttons->button(QDialogButtonBox::Cancel)->text().contains(Q("取消")),
                 qPrintable(buttons->button(QDialogButtonBox::Cancel)->text()));
    }

    void messageBoxHandlerIsReplaceable() {
        QStringList shown;
        // The handler receives the prompt and then the title, and logs the title first. Without a
        // title, the title passed is "提示", and "\r" reaches the handler unchanged.
        MsgBoxHandler previous =
            SetMsgBoxHandler([&](const QString& p, const QString& t) { shown << t << p; });
        MsgBox(QString::fromUtf8("请选择已知空气参数"));
        MsgBox("a\rb", "Formula");
        SetMsgBoxHandler(previous);
        QCOMPARE(shown, (QStringList{QString::fromUtf8("提示"), QString::fromUtf8("请选择已知空气参数"),
                                     "Formula", "a\rb"}));
    }
};

// The generated moc file must be included because the Q_OBJECT test class is declared in this
// source file.
QTEST_MAIN(TestToolkit)
#include "tst_toolkit.moc"
