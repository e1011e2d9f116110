/*
 * Checks the password dialog together with the digest functions and the ini-file store behind it.
 * Qt Test runs the private slots one after another, and a slot whose name ends in _data supplies
 * the rows for the slot of the same name. One digest, made at the start, serves as the stored
 * password throughout, while a fresh dialog is built for each test. The tests set a mode and a
 * stored value, show the dialog, type into its edits, and then read back its result, its value and
 * the messages caught by the fake seams.
 */
#include "passworddialog.h"
#include "appcontext.h"
#include "fakeseams.h"
#include "inifile.h"
#include "passwordstore.h"
#include "typetext.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace kolva;
using namespace kolva::testing;

class PasswordDialogTest : public QObject
{
    Q_OBJECT
    FakeSeams m_fakes;
    // Gets its seams in initTestCase, before the first dialog is built from it, so that messages
    // end up in m_fakes instead of in a window that would wait for a click.
    AppContext m_context;
    // Rebuilt by init and dropped by cleanup, so text, mode or result left by one test, or by one
    // data row, cannot reach the next.
    std::unique_ptr<PasswordDialog> m_dialog;
    QString m_digest; // of "Tajne hasło"

    // Shows the dialog, as the main window does, in a mode over a stored digest.
    void showDialog(const QString &mode, const QString &stored)
    {
        // The mode and the stored value must be in place before open(): the rows, labels and focus
        // the tests look at once the dialog is up depend on both.
        m_dialog->mode = mode;
        m_dialog->passwordValue = stored;
        // open() returns at once, unlike exec(), which would hold the test in its own event loop.
        // Focus and visibility are checked later, so the window must first really be on screen.
        m_dialog->open();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    }

private slots:
    // Runs once, before the first init. Argon2 is slow by design, so the digest is computed here
    // and shared. Tests must leave m_digest as it is, since later ones still match against it.
    void initTestCase()
    {
        m_context.seams = m_fakes.seams();
        m_digest = passwordDigest("Tajne hasło");
    }

    void init()
    {
        // The fakes live as long as the test class, and several tests compare the whole message
        // list, so a message left from an earlier test would fail them.
        m_fakes.messages.messages.clear();
        m_dialog = std::make_unique<PasswordDialog>(m_context);
    }

    void cleanup() { m_dialog.reset(); }

    // The same password digested twice must give two different texts, because the salt differs,
    // and yet match both. Digests therefore cannot be compared with ==; passwordMatches has to do
    // it.
    void digest_isSaltedArgon2_andNeverHoldsThePassword()
    {
        const QString again = passwordDigest("Tajne hasło");
        QVERIFY2(m_digest.startsWith("$argon2id$"), qPrintable(m_digest.left(10)));
        QVERIFY(!m_digest.contains("Tajne"));
        QVERIFY(again != m_digest);
        QVERIFY(passwordMatches("Tajne hasło", m_digest));
        QVERIFY(passwordMatches("Tajne hasło", again));
    }

    // Matching is exact: a change of case, one letter without its stroke, or one extra blank at
    // the end is already another password. The rows guard against trimming or case folding
    // slipping in before the comparison.
    void matches_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        QTest::newRow("same") << "Tajne hasło" << true;
        QTest::newRow("other case") << "tajne hasło" << false;
        QTest::newRow("all capitals") << "TAJNE HASŁO" << false;
        QTest::newRow("without the Polish letter") << "Tajne haslo" << false;
        QTest::newRow("trailing blank") << "Tajne hasło " << false;
        QTest::newRow("empty") << "" << false;
    }
    void matches()
    {
        QFETCH(QString, typed);
        QFETCH(bool, matches);
        QCOMPARE(passwordMatches(typed, m_digest), matches);
    }

    // A digest that cannot be read must count as a mismatch, even when both sides are equal: an
    // empty password does not match an empty digest, and a plain text does not match itself.
    void matches_damagedOrEmptyDigest_matchesNothing()
    {
        QVERIFY(!passwordMatches("", ""));
        QVERIFY(!passwordMatches("Tajne hasło", ""));
        QVERIFY(!passwordMatches("Tajne hasło", "Tajne hasło"));
        // Cut short by three characters, then lengthened by 200: a digest that still begins
        // correctly must not match on that beginning alone.
        QVERIFY(!passwordMatches("Tajne hasło", m_digest.left(m_digest.size() - 3)));
        QVERIFY(!passwordMatches("Tajne hasło", m_digest + QString(200, 'A')));
    }

    // Two ways to have no value, both giving the default passed in: a file in a folder that does
    // not exist, and a file that exists but lacks the key in the store's own section.
    void store_missingFileOrValue_readsAsNoPassword()
    {
        QTemporaryDir dir;
        PasswordStore missing(dir.filePath("brak/KOLVA10.ini"));
        QCOMPARE(missing.readValue("b", QString()), QString());
        QFile other(dir.filePath("KOLVA10.ini"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        // The key b stands under [Inne], while the store's section holds just a. A reader that
        // ignored sections would wrongly return xyz.
        other.write("[SOFTWARE/Velmor/KOLVA10]\na=1\n[Inne]\nb=xyz\n");
        other.close();
        QCOMPARE(PasswordStore(other.fileName()).readValue("b", QString()), QString());
    }

    // Neither etc nor etc/Velmor exists yet, so the first write has to create both folders as well
    // as the file.
    void store_write_createsTheFolder_keepsOtherContent_andReadsBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("etc/Velmor/KOLVA10.ini");
        PasswordStore store(path);
        QVERIFY(store.writeValue("b", m_digest));
        QCOMPARE(store.readValue("b", QString()), m_digest);

        // Reads the file through IniFile instead of the store, which pins down the section and key
        // on disk. A store that wrote and read the same wrong place would pass the check above.
        IniFile ini;
        QVERIFY(ini.load(path));
        QCOMPARE(ini.readString("SOFTWARE/Velmor/KOLVA10", "b", {}), m_digest);
        // Changes the file behind the store's back. The next write must keep this entry, so the
        // store cannot write out a copy of the content it held from before.
        ini.writeString("Inne", "x", "1");
        QVERIFY(ini.save(path));

        QVERIFY(store.writeValue("b", QString()));
        // The default differs from the expected value on purpose: getting an empty text and not
        // brak shows that the key is there with an empty value.
        QCOMPARE(store.readValue("b", "brak"), QString());
        QVERIFY(ini.load(path));
        QCOMPARE(ini.readString("Inne", "x", {}), "1");
    }

    // A failed write must be reported by the return value. In the first case plik is a plain file,
    // so no folder of that name can be made to hold the ini file; in the second there is no path
    // at all.
    void store_write_whereItCannotBe_fails()
    {
        QTemporaryDir dir;
        QFile plain(dir.filePath("plik"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        QVERIFY(!PasswordStore(dir.filePath("plik/KOLVA10.ini")).writeValue("b", m_digest));
        QVERIFY(!PasswordStore(QString()).writeValue("b", m_digest));
    }

    void dialog_layout()
    {
        showDialog("HASLO", QString());
        QCOMPARE(m_dialog->windowTitle(), "Hasło");
        QCOMPARE(m_dialog->size(), QSize(441, 201));
        QVERIFY(!(m_dialog->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(m_dialog->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(m_dialog->confirmButton->text(), "Zatwierdź");
        QCOMPARE(m_dialog->cancelButton->text(), "Anuluj");
        // Being the default button is what lets Return in an edit confirm the dialog, which the
        // Return key tests further down rely on.
        QVERIFY(m_dialog->confirmButton->isDefault());
        for (QLineEdit *edit : {m_dialog->oldPasswordEdit, m_dialog->passwordEdit, m_dialog->confirmationEdit})
            QVERIFY(edit->font().bold());
    }

    // The rows shown depend on the mode and on whether a password is stored: HASLO asks for the
    // old password just when there is one, and KONTROLA asks for a single password, typed into
    // passwordEdit.
    void setUpMode_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QStringList>("labels"); // visible rows' labels, top to bottom
        QTest::addColumn<QString>("focused");
        QTest::newRow("new password, none yet")
            << "HASLO" << false << QStringList({"Nowe hasło:", "Potwierdź:"}) << "passwordEdit";
        QTest::newRow("new password over an old one")
            << "HASLO" << true << QStringList({"Stare hasło:", "Nowe hasło:", "Potwierdź:"}) << "oldPasswordEdit";
        QTest::newRow("check") << "KONTROLA" << true << QStringList({"Podaj hasło:"}) << "passwordEdit";
    }
    void setUpMode()
    {
        QFETCH(QString, mode);
        QFETCH(bool, stored);
        QFETCH(QStringList, labels);
        QFETCH(QString, focused);
        // What was typed last time is gone.
        m_dialog->oldPasswordEdit->setText("stare");
        m_dialog->passwordEdit->setText("nowe");
        m_dialog->confirmationEdit->setText("nowe");
        showDialog(mode, stored ? m_digest : QString());
        QStringList shown;
        for (QLabel *label : {m_dialog->firstRowLabel, m_dialog->secondRowLabel, m_dialog->thirdRowLabel}) {
            if (label->isVisible())
                shown.append(label->text());
        }
        QCOMPARE(shown, labels);
        // The number of labels tells which edits belong to the row: three labels mean old, new and
        // confirmation, two mean new and confirmation, and one leaves passwordEdit alone.
        QCOMPARE(m_dialog->oldPasswordEdit->isVisible(), labels.size() == 3);
        QCOMPARE(m_dialog->confirmationEdit->isVisible(), labels.size() > 1);
        // A hidden edit may keep its text here; what matters is that an edit the user can see
        // starts empty.
        for (QLineEdit *edit : {m_dialog->oldPasswordEdit, m_dialog->passwordEdit, m_dialog->confirmationEdit})
            QVERIFY(edit->isHidden() || edit->text().isEmpty());
        // The focused edit is found by its object name, so the names of the edits must stay equal
        // to those in the data rows.
        QCOMPARE(m_dialog->focusWidget()->objectName(), focused);
        QVERIFY(!m_dialog->confirmButton->isEnabled());
        QVERIFY(m_fakes.messages.messages.isEmpty());
    }

    // Calls setUpMode directly, without showing the dialog. The mode is quoted in the message, so
    // a wrong value can be recognised from it.
    void setUpMode_unknownMode_says()
    {
        m_dialog->mode = "ZMIANA";
        m_dialog->setUpMode();
        QCOMPARE(m_fakes.messages.messages, QStringList({"Nieznany tryb pracy: 'ZMIANA'"}));
    }

    void edits_take32Characters_andShowStars()
    {
        showDialog("HASLO", QString());
        // Forty characters are typed and the last eight are dropped: text() keeps 32, with one
        // star shown for each.
        typeText(m_dialog->passwordEdit, QString(40, 'a'));
        QCOMPARE(m_dialog->passwordEdit->text(), QString(32, 'a'));
        QCOMPARE(m_dialog->passwordEdit->displayText(), QString(32, '*'));
        // Stars count characters and not bytes: the first letter takes two bytes in UTF-8 but
        // gives one star.
        typeText(m_dialog->confirmationEdit, "Żb");
        QCOMPARE(m_dialog->confirmationEdit->displayText(), "**");
    }

    // The button tells whether the form is complete, not whether the old password is right. In the
    // row with everything typed, the old password is x, which does not match the stored digest,
    // and the button is still on; the digest is consulted later, on confirming.
    void updateConfirmButton_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("new, confirmed") << "HASLO" << false << ""
                                        << "Abc"
                                        << "Abc" << true;
        QTest::newRow("new, empty") << "HASLO" << false << ""
                                    << ""
                                    << "" << false;
        QTest::newRow("new, not confirmed") << "HASLO" << false << ""
                                            << "Abc"
                                            << "" << false;
        // Confirmation is compared with case, as the digest is, so abc does not confirm Abc.
        QTest::newRow("new, confirmation in another case") << "HASLO" << false << ""
                                                           << "Abc"
                                                           << "abc" << false;
        QTest::newRow("new, confirmation longer") << "HASLO" << false << ""
                                                  << "Abc"
                                                  << "Abcd" << false;
        QTest::newRow("change, old empty") << "HASLO" << true << ""
                                           << "Abc"
                                           << "Abc" << false;
        QTest::newRow("change, all typed") << "HASLO" << true << "x"
                                           << "Abc"
                                           << "Abc" << true;
        QTest::newRow("check, typed") << "KONTROLA" << true << ""
                                      << "x"
                                      << "" << true;
        QTest::newRow("check, empty") << "KONTROLA" << true << ""
                                      << ""
                                      << "" << false;
    }
    void updateConfirmButton()
    {
        QFETCH(QString, mode);
        QFETCH(bool, stored);
        QFETCH(QString, old);
        QFETCH(QString, typed);
        QFETCH(QString, confirmation);
        QFETCH(bool, enabled);
        showDialog(mode, stored ? m_digest : QString());
        typeText(m_dialog->oldPasswordEdit, old);
        typeText(m_dialog->passwordEdit, typed);
        typeText(m_dialog->confirmationEdit, confirmation);
        QCOMPARE(m_dialog->confirmButton->isEnabled(), enabled);
    }

    // All rows run over the stored digest of m_digest. An empty message stands for acceptance;
    // otherwise the row names the edit that must get the focus back, so the user can correct the
    // wrong entry at once.
    void confirm_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::addColumn<QString>("focused");
        QTest::newRow("change, right old") << "HASLO"
                                           << "Tajne hasło"
                                           << "Nowe"
                                           << ""
                                           << "";
        QTest::newRow("change, wrong old") << "HASLO"
                                           << "Tajne"
                                           << "Nowe"
                                           << "Niepoprawne stare hasło."
                                           << "oldPasswordEdit";
        QTest::newRow("change, old in another case") << "HASLO"
                                                     << "tajne hasło"
                                                     << "Nowe"
                                                     << "Niepoprawne stare hasło."
                                                     << "oldPasswordEdit";
        QTest::newRow("check, right") << "KONTROLA"
                                      << ""
                                      << "Tajne hasło"
                                      << ""
                                      << "";
        QTest::newRow("check, wrong") << "KONTROLA"
                                      << ""
                                      << "Tajne"
                                      << "Niepoprawne hasło."
                                      << "passwordEdit";
        QTest::newRow("check, another case") << "KONTROLA"
                                             << ""
                                             << "TAJNE HASŁO"
                                             << "Niepoprawne hasło."
                                             << "passwordEdit";
    }
    void confirm()
    {
        QFETCH(QString, mode);
        QFETCH(QString, old);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, focused);
        showDialog(mode, m_digest);
        typeText(m_dialog->oldPasswordEdit, old);
        typeText(m_dialog->passwordEdit, typed);
        typeText(m_dialog->confirmationEdit, typed);
        // click() does nothing on a disabled button, so this also relies on the typed texts having
        // switched the button on.
        m_dialog->confirmButton->click();
        if (message.isEmpty()) {
            QVERIFY(m_fakes.messages.messages.isEmpty());
            QVERIFY(!m_dialog->isVisible());
            QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
            // On acceptance passwordValue changes its meaning: it held the stored digest when the
            // dialog opened and now holds the plain text typed. This is so in KONTROLA as well as
            // in HASLO.
            QCOMPARE(m_dialog->passwordValue, typed);
            // Nothing typed stays in the closed dialog.
            QVERIFY(m_dialog->oldPasswordEdit->text().isEmpty() && m_dialog->passwordEdit->text().isEmpty());
        } else {
            QCOMPARE(m_fakes.messages.messages, QStringList({message}));
            QVERIFY(m_dialog->isVisible());
            // A refused attempt must leave the stored digest in place, or the next try would be
            // checked against something else.
            QCOMPARE(m_dialog->passwordValue, m_digest);
            QCOMPARE(m_dialog->focusWidget()->objectName(), focused);
            // The typed texts stay for another try.
            QCOMPARE(m_dialog->oldPasswordEdit->text(), old);
            QCOMPARE(m_dialog->passwordEdit->text(), typed);
        }
    }

    // With nothing stored there is no old password to check, so two equal entries are enough.
    // Confirms with Return in the last edit instead of a click, to cover the path through the
    // default button.
    void confirm_newPasswordWithoutOne_isTaken()
    {
        showDialog("HASLO", QString());
        typeText(m_dialog->passwordEdit, "Pierwsze");
        typeText(m_dialog->confirmationEdit, "Pierwsze");
        QTest::keyClick(m_dialog->confirmationEdit, Qt::Key_Return);
        QVERIFY(!m_dialog->isVisible());
        QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
        QCOMPARE(m_dialog->passwordValue, "Pierwsze");
    }

    // The button is off while the new password is empty, so a click cannot get this far.
    // validateInput is called directly to show that it refuses the empty text by itself.
    void validateInput_emptyNewPassword_says()
    {
        showDialog("HASLO", QString());
        QVERIFY(!m_dialog->validateInput());
        QCOMPARE(m_fakes.messages.messages, QStringList({"Wpisz nowe hasło."}));
        QCOMPARE(m_dialog->focusWidget(), m_dialog->passwordEdit);
    }

    // Abc and Ab differ, so the button is off. Return must then neither close the dialog nor start
    // the checks, which would show up as a message.
    void returnKey_whileTheButtonIsOff_doesNothing()
    {
        showDialog("HASLO", QString());
        typeText(m_dialog->passwordEdit, "Abc");
        typeText(m_dialog->confirmationEdit, "Ab");
        QTest::keyClick(m_dialog->confirmationEdit, Qt::Key_Return);
        QVERIFY(m_dialog->isVisible());
        QVERIFY(m_fakes.messages.messages.isEmpty());
    }

    // The number selects the way out in cancel: 0 clicks the button, 1 presses Escape, 2 closes
    // the window.
    void cancel_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("Anuluj") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("close box") << 2;
    }
    void cancel()
    {
        QFETCH(int, how);
        showDialog("KONTROLA", m_digest);
        // The right password is typed before leaving, so a rejected result can come just from the
        // way the dialog was closed.
        typeText(m_dialog->passwordEdit, "Tajne hasło");
        if (how == 0)
            m_dialog->cancelButton->click();
        else if (how == 1)
            QTest::keyClick(m_dialog->passwordEdit, Qt::Key_Escape);
        else
            m_dialog->close();
        QVERIFY(!m_dialog->isVisible());
        QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
        // After cancelling, the caller finds the value it passed in, and the typed text is gone
        // from the edit.
        QCOMPARE(m_dialog->passwordValue, m_digest);
        QVERIFY(m_dialog->passwordEdit->text().isEmpty());
        QVERIFY(m_fakes.messages.messages.isEmpty());
    }
};

// Creates the QApplication that widgets need and runs the slots. As the class with Q_OBJECT is
// defined in this .cpp, its moc code has to be included after it, or the meta-object would be
// missing at link time.
QTEST_MAIN(PasswordDialogTest)
#include "passworddialog_test.moc"
