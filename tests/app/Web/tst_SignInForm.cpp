/*
 * Checks how the sign-in form places itself and what it hands over. The static layOut is fed fixed
 * sizes from measures(), so the numbers it returns can be worked out by hand, row by row, without
 * fonts or a window. The submitting test drives a real form through ask(), the typed fields and
 * the signInRequested signal. The screenshots test saves pictures of the form at two widths.
 */
#include "TestRegistry.h"
#include "app/Web/SignInForm.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

using namespace brindlet;

namespace {

// Fixed text sizes whatever the width, so a change in a result can come only from the form's width
// or height.
SignInForm::Measures measures(int width, int height) {
    SignInForm::Measures m;
    m.size = QSize(width, height);
    m.signInWidth = 70;
    m.cancelWidth = 64;
    m.titleWidestWord = 100;
    m.titleHeight = [](int) { return 17; };
    m.hasDetail = true;
    m.detailWidestWord = 60;
    m.detailHeight = [](int) { return 14; };
    m.rememberWidth = 170;
    m.rememberShortWidth = 80;
    m.canRemember = true;
    return m;
}

// Shared by the asks below, since a second ask with this same area has to keep what was typed.
const SignInArea area = SignInArea::make(std::nullopt, QStringLiteral("intra.example.com"), 8443,
                                         QStringLiteral("https"), QStringLiteral("Staff"));

} // namespace

class TestSignInForm : public QObject {
    Q_OBJECT

private slots:
    void layout_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("contentWidth");
        QTest::addColumn<bool>("stacked");
        QTest::addColumn<bool>("titleWraps");
        QTest::addColumn<bool>("shortRemember");
        QTest::addColumn<bool>("detail");
        QTest::addColumn<bool>("remember");
        // With margins alone 300 would leave 284, so 260 is the most the content gets here; the
        // buttons need 70 + 64 = 134 and a gap, and stand side by side.
        QTest::newRow("300 wide") << 300 << 400 << 260 << false << true << false << true << true;
        // 150 - 16 leaves 134, exactly the two buttons without a gap between them, so they stack;
        // the long remember text (170) gives way to the short one (80).
        QTest::newRow("150 wide") << 150 << 400 << 134 << true << true << true << true << true;
        // The title's widest word (100) no longer fits into 84, so the title does not wrap.
        QTest::newRow("100 wide") << 100 << 400 << 84 << true << false << true << true << true;
        // Title 25, detail 22, fields 64, remember 26, buttons 24, margin 16: 177 in all.
        QTest::newRow("detail dropped") << 300 << 176 << 260 << false << true << false << false << true;
        // Without the detail 177 - 22 = 155 are needed, one more than there is, so the remember
        // row goes as well.
        QTest::newRow("remember dropped") << 300 << 154 << 260 << false << true << false << false << false;
    }
    void layout() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, contentWidth);
        QFETCH(bool, stacked);
        QFETCH(bool, titleWraps);
        QFETCH(bool, shortRemember);
        QFETCH(bool, detail);
        QFETCH(bool, remember);
        const SignInForm::Layout layout = SignInForm::layOut(measures(width, height));
        QCOMPARE(layout.contentWidth, contentWidth);
        QCOMPARE(layout.stacked, stacked);
        QCOMPARE(layout.titleWraps, titleWraps);
        QCOMPARE(layout.shortRemember, shortRemember);
        QCOMPARE(layout.showsDetail, detail);
        QCOMPARE(layout.showsRemember, remember);
        QCOMPARE(layout.name.width(), contentWidth);
        if (stacked) {
            QCOMPARE(layout.signIn.width(), contentWidth);
            QCOMPARE(layout.cancel.top(), layout.signIn.top() + 24 + 8);
        } else {
            QCOMPARE(layout.signIn.right(), layout.name.right());
            QVERIFY(layout.cancel.right() < layout.signIn.left());
        }
    }

    void tooShort() {
        const SignInForm::Layout layout = SignInForm::layOut(measures(300, 60));
        // The title keeps the top margin of 8 though the rest does not fit. It takes 17 and a gap
        // of 8, which puts the name field at 33.
        QCOMPARE(layout.title.top(), 8);
        QVERIFY(!layout.showsDetail && !layout.showsRemember);
        QCOMPARE(layout.fieldsShown[0], true);  // name: 33 to 57
        // It would start at 57 + 8 = 65, below the form's 60.
        QCOMPARE(layout.fieldsShown[1], false); // password
        QCOMPARE(layout.fieldsShown[2], false);
    }

    void submitting() {
        QWidget page;
        page.resize(300, 400);
        auto* form = new SignInForm(&page);
        QList<std::pair<SavedSignIn, bool>> submitted;
        connect(form, &SignInForm::signInRequested, form, [&](const SavedSignIn& signIn, bool remember) {
            submitted.append({signIn, remember});
        });
        form->ask(area, false, false, QStringLiteral("ann"), true, false);
        form->show();
        QCOMPARE(form->nameField()->text(), QStringLiteral("ann"));
        form->nameField()->clear();
        QTest::keyClick(form->nameField(), Qt::Key_Return); // both empty: nothing
        QVERIFY(submitted.isEmpty());
        form->passwordField()->setText(QStringLiteral("only"));
        QTest::keyClick(form->passwordField(), Qt::Key_Return);
        QTest::keyClick(form->passwordField(), Qt::Key_Return); // one sign-in per ask
        QCOMPARE(submitted.size(), 1);
        QCOMPARE(submitted[0].first, SavedSignIn({QString(), QStringLiteral("only")}));
        QCOMPARE(submitted[0].second, false); // no keyring: never remembered
        // The same area again: typed text stays and a sign-in is taken again.
        form->nameField()->setText(QStringLiteral("typed"));
        // The name "ann" is offered again here, yet the typed one wins.
        form->ask(area, false, false, QStringLiteral("ann"), std::nullopt, false);
        QCOMPARE(form->nameField()->text(), QStringLiteral("typed"));
        QCOMPARE(form->passwordField()->text(), QStringLiteral("only"));
        form->signIn();
        QCOMPARE(submitted.size(), 2);
    }

    void screenshots_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QString>("file");
        QTest::newRow("column") << 320 << true << "page-signin.png";
        QTest::newRow("narrow") << 150 << false << "signin-narrow.png";
    }
    void screenshots() {
        QFETCH(int, width);
        QFETCH(bool, failed);
        QFETCH(QString, file);
        QWidget page;
        page.resize(width, 420);
        auto* form = new SignInForm(&page);
        form->ask(area, false, false, std::nullopt, std::nullopt, true);
        // A second ask for the same area, now marked as failed, with a name already in the field.
        if (failed) {
            form->nameField()->setText(QStringLiteral("ann"));
            form->ask(area, true, false, QStringLiteral("ann"), true, true);
        }
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(form->geometry(), page.rect());
        QVERIFY(page.grab().save(test::artifactsPath(file)));
    }
};

BRINDLET_TEST(TestSignInForm)
#include "tst_SignInForm.moc"
