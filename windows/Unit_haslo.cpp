/*
 * Asks for a password in one of two modes and hands the typed text back through passwordValue. At
 * each showing SetUpMode hides the rows the mode does not need, and the focus and button logic
 * then goes by those hidden flags. UpdateConfirmButton keeps the confirm button off until the
 * fields in use are filled and the repetition matches; a click then runs ValidateInput, which
 * compares with the stored value, before the dialog accepts. dialogMode and passwordValue must
 * therefore be set before the dialog is shown.
 */
#include "Unit_haslo.h"

#include "appcontext.h"
#include "passwordstore.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace kolva {

namespace {

// Compared exactly, case included, with the caller's dialogMode; any other text ends in
// SetUpMode's message.
const QString kNewPassword = QStringLiteral("HASLO");
const QString kCheck = QStringLiteral("KONTROLA");
constexpr int kMaxPasswordLength = 32;

QLabel *rowLabel(const QString &name, int top, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(16, top, 140, 23);
    return label;
}

QLineEdit *rowEdit(const QString &name, int top, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(168, top, 249, 23);
    // Longer typed or pasted text is cut, so a password of more than 32 characters cannot be
    // entered here.
    edit->setMaxLength(kMaxPasswordLength);
    edit->setEchoMode(QLineEdit::Password);
    // Every character shows as "*", whatever the style's own mask is.
    edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    QFont bold = edit->font();
    bold.setBold(true);
    edit->setFont(bold);
    return edit;
}

} // namespace

TForm_Haslo::TForm_Haslo(AppContext &context, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_context(context)
{
    setObjectName(QStringLiteral("TForm_Haslo"));
    setWindowTitle(tr("Hasło"));
    setFixedSize(441, 201);

    Label1 = rowLabel(QStringLiteral("Label1"), 24, this);
    Label2 = rowLabel(QStringLiteral("Label2"), 60, this);
    Label3 = rowLabel(QStringLiteral("Label3"), 96, this);
    Edit1 = rowEdit(QStringLiteral("Edit1"), 24, this);
    Edit2 = rowEdit(QStringLiteral("Edit2"), 60, this);
    Edit3 = rowEdit(QStringLiteral("Edit3"), 96, this);
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Edit3);

    auto *bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(8, 139, 425, 2);

    btnZatwierdz = new QPushButton(tr("Zatwierdź"), this);
    btnZatwierdz->setObjectName(QStringLiteral("btnZatwierdz"));
    btnZatwierdz->setGeometry(222, 156, 97, 29);
    btnZatwierdz->setDefault(true);
    btnAnuluj = new QPushButton(tr("Anuluj"), this);
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    btnAnuluj->setGeometry(328, 156, 97, 29);
    // Keeps Enter bound to btnZatwierdz: an auto-default button becomes the default one as soon as
    // it gets the focus.
    btnAnuluj->setAutoDefault(false);
    setTabOrder(Edit3, btnZatwierdz);
    setTabOrder(btnZatwierdz, btnAnuluj);

    for (QLineEdit *edit : {Edit1, Edit2, Edit3})
        connect(edit, &QLineEdit::textChanged, this, &TForm_Haslo::UpdateConfirmButton); // Edit_X_OnChange
    connect(btnZatwierdz, &QPushButton::clicked, this, &TForm_Haslo::btnZatwierdzClick);
    connect(btnAnuluj, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_Haslo::showEvent(QShowEvent *event)
{
    // Centred on the screen rather than over the main window.
    if (QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen()) {
        QRect placed(QPoint(), size());
        // In a work area of 1920 by 1040 at the origin the centre is (959, 519), which puts the
        // 441 by 201 dialog at (739, 419).
        placed.moveCenter(screen->availableGeometry().center());
        move(placed.topLeft());
    }
    QDialog::showEvent(event);
    FormShow();
}

void TForm_Haslo::FormShow()
{
    SetUpMode();
    (Edit1->isHidden() ? Edit2 : Edit1)->setFocus(Qt::OtherFocusReason);
    // Needed although clear() can trigger this through textChanged: a field that was already empty
    // sends no signal.
    UpdateConfirmButton();
}

// Runs for accept() and reject() alike. When exec() returns the fields are already empty, so a
// caller has to read passwordValue.
void TForm_Haslo::done(int result)
{
    QDialog::done(result);
    // Nothing typed stays in the hidden dialog.
    for (QLineEdit *edit : {Edit1, Edit2, Edit3})
        edit->clear();
}

void TForm_Haslo::SetUpMode()
{
    if (dialogMode == kNewPassword) {
        // The old password is asked for only when one is set; hiding Edit1 is also how
        // ValidateInput tells the two cases apart.
        const bool withOld = !passwordValue.isEmpty();
        Label1->setText(tr("Stare hasło:"));
        Edit1->clear();
        Label1->setVisible(withOld);
        Edit1->setVisible(withOld);
        Label2->setText(tr("Nowe hasło:"));
        Edit2->clear();
        Label2->show();
        Edit2->show();
        Label3->setText(tr("Potwierdź:"));
        Edit3->clear();
        Label3->show();
        Edit3->show();
    } else if (dialogMode == kCheck) {
        Label1->hide();
        Edit1->hide();
        Label2->setText(tr("Podaj hasło:"));
        Edit2->clear();
        Label2->show();
        Edit2->show();
        Label3->hide();
        Edit3->hide();
    } else {
        m_context.seams.messages->showMessage(tr("Nieznany tryb pracy: '") + dialogMode + QLatin1Char('\''));
    }
}

void TForm_Haslo::UpdateConfirmButton()
{
    // isHidden() tells whether the row itself was switched off; isVisible() would also be false
    // while the whole dialog is off screen. With "abc" in Edit2, "ab" in a shown Edit3 keeps the
    // button off and "abc" turns it on.
    btnZatwierdz->setEnabled((Edit1->isHidden() || !Edit1->text().isEmpty()) && !Edit2->text().isEmpty() &&
                             (Edit3->isHidden() || Edit3->text() == Edit2->text()));
}

void TForm_Haslo::fail(const QString &message, QLineEdit *edit)
{
    QApplication::beep();
    m_context.seams.messages->showMessage(message);
    // Comes after the message, so that the focus ends up in the field to correct.
    edit->setFocus(Qt::OtherFocusReason);
}

// The repetition in Edit3 is not compared here: the button stays disabled until it equals Edit2.
bool TForm_Haslo::ValidateInput()
{
    if (dialogMode == kNewPassword && !Edit1->isHidden()) {
        if (!PasswordMatches(Edit1->text(), passwordValue)) {
            fail(tr("Niepoprawne stare hasło."), Edit1);
            return false;
        }
    } else if (dialogMode == kNewPassword) {
        if (Edit2->text().isEmpty()) {
            fail(tr("Wpisz nowe hasło."), Edit2);
            return false;
        }
    } else if (dialogMode == kCheck) {
        if (!PasswordMatches(Edit2->text(), passwordValue)) {
            fail(tr("Niepoprawne hasło."), Edit2);
            return false;
        }
    }
    return true;
}

void TForm_Haslo::btnZatwierdzClick()
{
    btnZatwierdz->setFocus(Qt::OtherFocusReason);
    if (!ValidateInput())
        return;
    // Taken before accept(), because done() empties Edit2. From here on passwordValue is the typed
    // text, so the stored value must be set again before the next showing.
    passwordValue = Edit2->text();
    accept();
}

} // namespace kolva
