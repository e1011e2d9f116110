/*
 * Exercises password hashing and matching, the storage of one value in an INI file, and the
 * password dialog built on them. A digest of one fixed password is computed once and serves as the
 * stored value throughout, while each test row gets a fresh dialog and an emptied message list, so
 * a message found there comes from that row alone. The dialog tests set mode and stored value,
 * open the dialog, type into its edits, and then look at visibility, result, focus and
 * passwordValue. Warnings land in the fake seams instead of on the screen, so their exact texts
 * can be compared without anyone pressing a button.
 */
#include "Unit_haslo.h"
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

class HasloTest : public QObject
{
    Q_OBJECT
    FakeSeams m_fakes;
    // Declared before m_dialog, which is built from it, so that it is destroyed after the dialog.
    AppContext m_context;
    std::unique_ptr<TForm_Haslo> m_dialog;
    QString m_digest; // of "Tajne hasło"

    // Shows the dialog, as the main window does, in a mode over a stored digest.
    void showDialog(const QString &mode, const QString &stored)
    {
        // Mode and stored value have to be in place before open(): which rows show, where the
        // focus lands and whether the old password is asked for all depend on them.
        m_dialog->dialogMode = mode;
        m_dialog->passwordValue = stored;
        m_dialog->open();
        // A failing QVERIFY leaves just this helper; the test is marked failed, but its caller
        // runs on.
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    }

private slots:
    // Runs once, before the first init(), so the seams are in the context when the first dialog is
    // made from it. Argon2 is slow by design, which is why the digest is shared and not computed
    // for each row.
    void initTestCase()
    {
        m_context.seams = m_fakes.seams();
        m_digest = PasswordDigest("Tajne hasło");
    }

    // Qt Test calls this before every test function and again before every data row. The fakes
    // live as long as the test object, so messages from an earlier row would otherwise be counted
    // in the next one.
    void init()
    {
        m_fakes.messages.messages.clear();
        m_dialog = std::make_unique<TForm_Haslo>(m_context);
    }

    void cleanup() { m_dialog.reset(); }

    void digest_isSaltedArgon2_andNeverHoldsThePassword()
    {
        const QString again = PasswordDigest("Tajne hasło");
        // The prefix is ten characters long, so a failure prints just the part that was compared
        // and not the whole digest.
        QVERIFY2(m_digest.startsWith("$argon2id$"), qPrintable(m_digest.left(10)));
        QVERIFY(!m_digest.contains("Tajne"));
        // Each digest carries its own random salt, so hashing the same password twice gives
        // different texts. Digests therefore cannot be compared with each other; a password is
        // checked through PasswordMatches, which accepts both.
        QVERIFY(again != m_digest);
        QVERIFY(PasswordMatches("Tajne hasło", m_digest));
        QVERIFY(PasswordMatches("Tajne hasło", again));
    }

    // Near misses of the stored password. Matching is exact: letter case, the Polish letter and a
    // trailing blank all count, and nothing is trimmed or folded before the comparison.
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
        QCOMPARE(PasswordMatches(typed, m_digest), matches);
    }

    void matches_damagedOrEmptyDigest_matchesNothing()
    {
        // An empty digest stands for "no password" and must not be satisfied by typing nothing.
        QVERIFY(!PasswordMatches("", ""));
        QVERIFY(!PasswordMatches("Tajne hasło", ""));
        // A stored text that equals the typed one is still refused, because it is not a digest.
        // Plain text in the file never works as a password.
        QVERIFY(!PasswordMatches("Tajne hasło", "Tajne hasło"));
        // Damage in both directions: three characters cut from the end, then 200 added. Each has
        // to end in a plain false.
        QVERIFY(!PasswordMatches("Tajne hasło", m_digest.left(m_digest.size() - 3)));
        QVERIFY(!PasswordMatches("Tajne hasło", m_digest + QString(200, 'A')));
    }

    void store_missingFileOrValue_readsAsNoPassword()
    {
        QTemporaryDir dir;
        // The folder "brak" is never created, so both the file and its parent are absent.
        PasswordStore missing(dir.filePath("brak/KOLVA10.ini"));
        QCOMPARE(missing.ReadRegistryValue("b", QString()), QString());
        QFile other(dir.filePath("KOLVA10.ini"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        // The right section exists but lacks "b", and another section has it. A lookup by key
        // alone would return "xyz".
        other.write("[SOFTWARE/Velmor/KOLVA10]\na=1\n[Inne]\nb=xyz\n");
        other.close();
        QCOMPARE(PasswordStore(other.fileName()).ReadRegistryValue("b", QString()), QString());
    }

    void store_write_createsTheFolder_keepsOtherContent_andReadsBack()
    {
        QTemporaryDir dir;
        // Neither "etc" nor "Velmor" exists yet, so the first write must create both levels.
        const QString path = dir.filePath("etc/Velmor/KOLVA10.ini");
        PasswordStore store(path);
        QVERIFY(store.WriteRegistryValue("b", m_digest));
        QCOMPARE(store.ReadRegistryValue("b", QString()), m_digest);

        // Reading the file through IniFile pins the section and key on disk, which a round trip
        // through the store alone would not show.
        IniFile ini;
        QVERIFY(ini.load(path));
        QCOMPARE(ini.readString("SOFTWARE/Velmor/KOLVA10", "b", {}), m_digest);
        // Puts a foreign section into the file, to be found again after the store's next write.
        ini.writeString("Inne", "x", "1");
        QVERIFY(ini.save(path));

        // An emptied value stays in the file as an empty entry: the read that follows returns
        // empty text and not its default "brak".
        QVERIFY(store.WriteRegistryValue("b", QString()));
        QCOMPARE(store.ReadRegistryValue("b", "brak"), QString());
        // Loaded again because the store has rewritten the file since; the object still holds the
        // content from before that write.
        QVERIFY(ini.load(path));
        QCOMPARE(ini.readString("Inne", "x", {}), "1");
    }

    void store_write_whereItCannotBe_fails()
    {
        QTemporaryDir dir;
        // A plain file sits where the path needs a folder, so creating the folder fails whatever
        // rights the user running the test has.
        QFile plain(dir.filePath("plik"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        QVERIFY(!PasswordStore(dir.filePath("plik/KOLVA10.ini")).WriteRegistryValue("b", m_digest));
        QVERIFY(!PasswordStore(QString()).WriteRegistryValue("b", m_digest));
    }

    void dialog_layout()
    {
        showDialog("HASLO", QString());
        QCOMPARE(m_dialog->windowTitle(), "Hasło");
        QCOMPARE(m_dialog->size(), QSize(441, 201));
        QVERIFY(!(m_dialog->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(m_dialog->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(m_dialog->btnZatwierdz->text(), "Zatwierdź");
        QCOMPARE(m_dialog->btnAnuluj->text(), "Anuluj");
        // Being the default button is what lets Return in an edit confirm the dialog.
        QVERIFY(m_dialog->btnZatwierdz->isDefault());
        for (QLineEdit *edit : {m_dialog->Edit1, m_dialog->Edit2, m_dialog->Edit3})
            QVERIFY(edit->font().bold());
    }

    // Three cases from two inputs. In HASLO mode the old password is asked for only when one is
    // stored; in KONTROLA mode a single row remains and Edit2 takes the password to check.
    void setUpMode_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QStringList>("labels"); // visible rows' labels, top to bottom
        QTest::addColumn<QString>("focused");
        QTest::newRow("new password, none yet")
            << "HASLO" << false << QStringList({"Nowe hasło:", "Potwierdź:"}) << "Edit2";
        QTest::newRow("new password over an old one")
            << "HASLO" << true << QStringList({"Stare hasło:", "Nowe hasło:", "Potwierdź:"}) << "Edit1";
        QTest::newRow("check") << "KONTROLA" << true << QStringList({"Podaj hasło:"}) << "Edit2";
    }
    void setUpMode()
    {
        QFETCH(QString, mode);
        QFETCH(bool, stored);
        QFETCH(QStringList, labels);
        QFETCH(QString, focused);
        // What was typed last time is gone.
        m_dialog->Edit1->setText("stare");
        m_dialog->Edit2->setText("nowe");
        m_dialog->Edit3->setText("nowe");
        showDialog(mode, stored ? m_digest : QString());
        QStringList shown;
        // Label1 to Label3 are visited in screen order, so the list compares both which rows show
        // and their sequence.
        for (QLabel *label : {m_dialog->Label1, m_dialog->Label2, m_dialog->Label3}) {
            if (label->isVisible())
                shown.append(label->text());
        }
        QCOMPARE(shown, labels);
        // The row count decides the edits: three labels mean Edit1 and Edit3 both show, two mean
        // only Edit3 of the pair, and one means neither.
        QCOMPARE(m_dialog->Edit1->isVisible(), labels.size() == 3);
        QCOMPARE(m_dialog->Edit3->isVisible(), labels.size() > 1);
        // Only visible edits must have been emptied; a hidden one may keep its text.
        for (QLineEdit *edit : {m_dialog->Edit1, m_dialog->Edit2, m_dialog->Edit3})
            QVERIFY(edit->isHidden() || edit->text().isEmpty());
        // The dialog's own focusWidget() is asked, which names the focused child even when the
        // window system has not activated the window.
        QCOMPARE(m_dialog->focusWidget()->objectName(), focused);
        QVERIFY(!m_dialog->btnZatwierdz->isEnabled());
        QVERIFY(m_fakes.messages.messages.isEmpty());
    }

    // SetUpMode is called directly, without showing the dialog. An unknown mode is reported once,
    // with its name in quotes.
    void setUpMode_unknownMode_says()
    {
        m_dialog->dialogMode = "ZMIANA";
        m_dialog->SetUpMode();
        QCOMPARE(m_fakes.messages.messages, QStringList({"Nieznany tryb pracy: 'ZMIANA'"}));
    }

    void edits_take32Characters_andShowStars()
    {
        showDialog("HASLO", QString());
        // Of 40 typed characters the first 32 are kept and the rest dropped, each kept one shown
        // as a star.
        typeText(m_dialog->Edit2, QString(40, 'a'));
        QCOMPARE(m_dialog->Edit2->text(), QString(32, 'a'));
        QCOMPARE(m_dialog->Edit2->displayText(), QString(32, '*'));
        // A letter outside ASCII counts as one character, so two letters give two stars.
        typeText(m_dialog->Edit3, "Żb");
        QCOMPARE(m_dialog->Edit3->displayText(), "**");
    }

    // The button's state follows from which edits are filled and whether the new password equals
    // its confirmation, letter case included. It says nothing about whether a password is right.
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
        QTest::newRow("new, confirmation in another case") << "HASLO" << false << ""
                                                           << "Abc"
                                                           << "abc" << false;
        QTest::newRow("new, confirmation longer") << "HASLO" << false << ""
                                                  << "Abc"
                                                  << "Abcd" << false;
        QTest::newRow("change, old empty") << "HASLO" << true << ""
                                           << "Abc"
                                           << "Abc" << false;
        // "x" is not the stored password, yet the button is on: the old password is verified only
        // on confirming.
        QTest::newRow("change, all typed") << "HASLO" << true << "x"
                                           << "Abc"
                                           << "Abc" << true;
        // Check mode needs no confirmation, so one filled edit is enough.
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
        typeText(m_dialog->Edit1, old);
        typeText(m_dialog->Edit2, typed);
        typeText(m_dialog->Edit3, confirmation);
        QCOMPARE(m_dialog->btnZatwierdz->isEnabled(), enabled);
    }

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
        // The new password is filled in and confirmed, so the old one alone causes the refusal,
        // and the focus returns to its edit.
        QTest::newRow("change, wrong old") << "HASLO"
                                           << "Tajne"
                                           << "Nowe"
                                           << "Niepoprawne stare hasło."
                                           << "Edit1";
        QTest::newRow("change, old in another case") << "HASLO"
                                                     << "tajne hasło"
                                                     << "Nowe"
                                                     << "Niepoprawne stare hasło."
                                                     << "Edit1";
        QTest::newRow("check, right") << "KONTROLA"
                                      << ""
                                      << "Tajne hasło"
                                      << ""
                                      << "";
        QTest::newRow("check, wrong") << "KONTROLA"
                                      << ""
                                      << "Tajne"
                                      << "Niepoprawne hasło."
                                      << "Edit2";
        QTest::newRow("check, another case") << "KONTROLA"
                                             << ""
                                             << "TAJNE HASŁO"
                                             << "Niepoprawne hasło."
                                             << "Edit2";
    }
    void confirm()
    {
        QFETCH(QString, mode);
        QFETCH(QString, old);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, focused);
        showDialog(mode, m_digest);
        typeText(m_dialog->Edit1, old);
        typeText(m_dialog->Edit2, typed);
        // The same text goes into the confirmation, so a mismatch there can never be what refuses
        // a row.
        typeText(m_dialog->Edit3, typed);
        // click() does nothing on a disabled button, so the typing above must already have enabled
        // it.
        m_dialog->btnZatwierdz->click();
        if (message.isEmpty()) {
            QVERIFY(m_fakes.messages.messages.isEmpty());
            QVERIFY(!m_dialog->isVisible());
            QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
            // After acceptance passwordValue holds the typed plain text, no longer the digest. It
            // has to pass through PasswordDigest before it can serve as a stored value again.
            QCOMPARE(m_dialog->passwordValue, typed);
            // Nothing typed stays in the closed dialog.
            QVERIFY(m_dialog->Edit1->text().isEmpty() && m_dialog->Edit2->text().isEmpty());
        } else {
            QCOMPARE(m_fakes.messages.messages, QStringList({message}));
            QVERIFY(m_dialog->isVisible());
            // A refusal leaves the digest in place, so the next try is compared with the same
            // value.
            QCOMPARE(m_dialog->passwordValue, m_digest);
            QCOMPARE(m_dialog->focusWidget()->objectName(), focused);
            // The typed texts stay for another try.
            QCOMPARE(m_dialog->Edit1->text(), old);
            QCOMPARE(m_dialog->Edit2->text(), typed);
        }
    }

    void confirm_newPasswordWithoutOne_isTaken()
    {
        showDialog("HASLO", QString());
        typeText(m_dialog->Edit2, "Pierwsze");
        typeText(m_dialog->Edit3, "Pierwsze");
        // Return in the last edit reaches the default button, which is on because both texts
        // agree.
        QTest::keyClick(m_dialog->Edit3, Qt::Key_Return);
        QVERIFY(!m_dialog->isVisible());
        QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
        QCOMPARE(m_dialog->passwordValue, "Pierwsze");
    }

    void validateInput_emptyNewPassword_says()
    {
        showDialog("HASLO", QString());
        // Called directly because the button stays off while the new password is empty, so a click
        // would not get to this check.
        QVERIFY(!m_dialog->ValidateInput());
        QCOMPARE(m_fakes.messages.messages, QStringList({"Wpisz nowe hasło."}));
        QCOMPARE(m_dialog->focusWidget(), m_dialog->Edit2);
    }

    void returnKey_whileTheButtonIsOff_doesNothing()
    {
        showDialog("HASLO", QString());
        typeText(m_dialog->Edit2, "Abc");
        // "Ab" differs from "Abc", so the button is off and Return must neither close the dialog
        // nor raise a message.
        typeText(m_dialog->Edit3, "Ab");
        QTest::keyClick(m_dialog->Edit3, Qt::Key_Return);
        QVERIFY(m_dialog->isVisible());
        QVERIFY(m_fakes.messages.messages.isEmpty());
    }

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
        // The right password is typed on purpose: even then, cancelling must reject and leave
        // passwordValue as it was.
        typeText(m_dialog->Edit2, "Tajne hasło");
        if (how == 0)
            m_dialog->btnAnuluj->click();
        else if (how == 1)
            QTest::keyClick(m_dialog->Edit2, Qt::Key_Escape);
        else
            m_dialog->close();
        QVERIFY(!m_dialog->isVisible());
        QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
        QCOMPARE(m_dialog->passwordValue, m_digest);
        // Each way of closing wipes the typed text, not just the button.
        QVERIFY(m_dialog->Edit2->text().isEmpty());
        QVERIFY(m_fakes.messages.messages.isEmpty());
    }
};

// Widgets need a QApplication, which this macro creates. The moc output is included below it
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(HasloTest)
#include "haslo_test.moc"
