/*
 * Shows up to three password rows, arranged by mode and by whether passwordValue holds a digest,
 * and hands the typed password back in passwordValue. Both values have to be set before the dialog
 * is shown, because showEvent runs setUpMode, which reads them. From then on each edit
 * re-evaluates the confirm button, and pressing it goes through validateInput. A failed check
 * leaves the dialog open with the digest untouched; a passed one replaces the digest with the
 * typed text and closes.
 */
#include "passworddialog.h"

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

// mode is compared with these two texts exactly. They are local to this file, so code that sets
// mode has to spell them the same way.
const QString kNewPassword = QStringLiteral("HASLO");
const QString kCheck = QStringLiteral("KONTROLA");
// Counted in UTF-16 units, not bytes: 32 letters such as "ł" become 64 bytes once the text is
// turned into UTF-8 for hashing.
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

// CustomizeWindowHint drops the default title bar buttons, leaving the caption and the close box.
// Neither mode nor passwordValue is read here, so they can be set after construction. The context
// is kept by reference and must outlive the dialog.
PasswordDialog::PasswordDialog(AppContext &context, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_context(context)
{
    setObjectName(QStringLiteral("PasswordDialog"));
    setWindowTitle(tr("Hasło"));
    setFixedSize(441, 201);

    firstRowLabel = rowLabel(QStringLiteral("firstRowLabel"), 24, this);
    secondRowLabel = rowLabel(QStringLiteral("secondRowLabel"), 60, this);
    thirdRowLabel = rowLabel(QStringLiteral("thirdRowLabel"), 96, this);
    oldPasswordEdit = rowEdit(QStringLiteral("oldPasswordEdit"), 24, this);
    passwordEdit = rowEdit(QStringLiteral("passwordEdit"), 60, this);
    confirmationEdit = rowEdit(QStringLiteral("confirmationEdit"), 96, this);
    setTabOrder(oldPasswordEdit, passwordEdit);
    setTabOrder(passwordEdit, confirmationEdit);
    // Each row's caption names its field for a screen reader.
    firstRowLabel->setBuddy(oldPasswordEdit);
    secondRowLabel->setBuddy(passwordEdit);
    thirdRowLabel->setBuddy(confirmationEdit);

    auto *bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("bevel"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(8, 139, 425, 2);

    confirmButton = new QPushButton(tr("Zatwierdź"), this);
    confirmButton->setObjectName(QStringLiteral("confirmButton"));
    confirmButton->setGeometry(222, 156, 97, 29);
    // Enter in a field presses this button, and does nothing while updateConfirmButton has it
    // disabled.
    confirmButton->setDefault(true);
    cancelButton = new QPushButton(tr("Anuluj"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setGeometry(328, 156, 97, 29);
    // Otherwise Cancel would become the default button on getting the focus, and Enter would then
    // reject the dialog.
    cancelButton->setAutoDefault(false);
    setTabOrder(confirmationEdit, confirmButton);
    setTabOrder(confirmButton, cancelButton);

    for (QLineEdit *edit : {oldPasswordEdit, passwordEdit, confirmationEdit})
        connect(edit, &QLineEdit::textChanged, this, &PasswordDialog::updateConfirmButton); // Edit_X_OnChange
    connect(confirmButton, &QPushButton::clicked, this, &PasswordDialog::confirm);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void PasswordDialog::showEvent(QShowEvent *event)
{
    // Centred on the screen rather than over the main window.
    if (QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen()) {
        // move() takes a top left corner, so a rectangle of the dialog's size is centred first: on
        // a work area of 1920 by 1040 at the origin it lands at 739, 419.
        QRect placed(QPoint(), size());
        placed.moveCenter(screen->availableGeometry().center());
        move(placed.topLeft());
    }
    QDialog::showEvent(event);
    prepareRows();
}

void PasswordDialog::prepareRows()
{
    // Has to come first: it decides which rows are hidden, and both the choice of the focused
    // field and the button's state depend on that. The button is then updated explicitly, since
    // hiding a row or clearing an empty field emits no textChanged.
    setUpMode();
    (oldPasswordEdit->isHidden() ? passwordEdit : oldPasswordEdit)->setFocus(Qt::OtherFocusReason);
    updateConfirmButton();
}

// Confirming, cancelling and the title bar's close box all end here, so the fields are emptied
// whichever way the dialog closes.
void PasswordDialog::done(int result)
{
    QDialog::done(result);
    // Nothing typed stays in the hidden dialog.
    for (QLineEdit *edit : {oldPasswordEdit, passwordEdit, confirmationEdit})
        edit->clear();
}

void PasswordDialog::setUpMode()
{
    if (mode == kNewPassword) {
        // An empty digest means that no password is set, so there is no old one to ask for. The
        // other two rows keep their places below the gap.
        const bool withOld = !passwordValue.isEmpty();
        firstRowLabel->setText(tr("Stare hasło:"));
        oldPasswordEdit->clear();
        firstRowLabel->setVisible(withOld);
        oldPasswordEdit->setVisible(withOld);
        secondRowLabel->setText(tr("Nowe hasło:"));
        passwordEdit->clear();
        secondRowLabel->show();
        passwordEdit->show();
        thirdRowLabel->setText(tr("Potwierdź:"));
        confirmationEdit->clear();
        thirdRowLabel->show();
        confirmationEdit->show();
    } else if (mode == kCheck) {
        firstRowLabel->hide();
        oldPasswordEdit->hide();
        secondRowLabel->setText(tr("Podaj hasło:"));
        passwordEdit->clear();
        secondRowLabel->show();
        passwordEdit->show();
        thirdRowLabel->hide();
        confirmationEdit->hide();
    } else {
        m_context.seams.messages->showMessage(tr("Nieznany tryb pracy: '") + mode + QLatin1Char('\''));
    }
}

void PasswordDialog::updateConfirmButton()
{
    // isHidden() tells whether the row itself was hidden, regardless of the dialog being on
    // screen. Hidden rows count as satisfied, so checking a password needs just the middle field,
    // while a new one also needs a matching confirmation.
    confirmButton->setEnabled((oldPasswordEdit->isHidden() || !oldPasswordEdit->text().isEmpty()) && !passwordEdit->text().isEmpty() &&
                             (confirmationEdit->isHidden() || confirmationEdit->text() == passwordEdit->text()));
}

void PasswordDialog::fail(const QString &message, QLineEdit *edit)
{
    QApplication::beep();
    m_context.seams.messages->showMessage(message);
    edit->setFocus(Qt::OtherFocusReason);
}

// Compares typed text with the stored digest. That the new password equals its confirmation is not
// tested here: the button stays disabled until they agree.
bool PasswordDialog::validateInput()
{
    if (mode == kNewPassword && !oldPasswordEdit->isHidden()) {
        if (!passwordMatches(oldPasswordEdit->text(), passwordValue)) {
            fail(tr("Niepoprawne stare hasło."), oldPasswordEdit);
            return false;
        }
    } else if (mode == kNewPassword) {
        if (passwordEdit->text().isEmpty()) {
            fail(tr("Wpisz nowe hasło."), passwordEdit);
            return false;
        }
    } else if (mode == kCheck) {
        if (!passwordMatches(passwordEdit->text(), passwordValue)) {
            fail(tr("Niepoprawne hasło."), passwordEdit);
            return false;
        }
    }
    return true;
}

void PasswordDialog::confirm()
{
    // Done before validation, because fail() moves the focus on to the field to correct.
    confirmButton->setFocus(Qt::OtherFocusReason);
    if (!validateInput())
        return;
    // Must precede accept(), which clears the fields through done(). From here passwordValue is
    // the typed text and no longer a digest, so a digest has to be put back before the dialog is
    // used again.
    passwordValue = passwordEdit->text();
    accept();
}

} // namespace kolva
