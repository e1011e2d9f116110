/*
 * Guards the program's start with an optional password and runs the actions that set, change and
 * remove it. The stored digest is the single source of truth: an empty value means no password,
 * and it is read from the store anew whenever needed. Each change follows the same path: ask in
 * the dialog, write to the store, then adapt the visible actions, so a cancelled dialog or failed
 * write leaves them as they were.
 */
#include "passwordactions.h"

#include "appcontext.h"
#include "applog.h"
#include "passworddialog.h"
#include "passwordstore.h"
#include "programwindows.h"

#include <QAction>
#include <QApplication>

namespace kolva {

namespace {

// The name the digest is stored under, for reading and writing alike. With another name, an
// existing digest would not be found and the password would count as not set.
const QString kPasswordValue = QStringLiteral("b");
// The dialog's modes: asking for a new password (with the old one when one is stored), and checking the password.
const QString kNewPasswordMode = QStringLiteral("HASLO");
const QString kCheckMode = QStringLiteral("KONTROLA");

} // namespace

PasswordActions::PasswordActions(AppContext &context, ProgramWindows *windows, QAction *setAction,
                                 QAction *changeAction, QAction *removeAction, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_windows(windows)
    , m_setAction(setAction)
    , m_changeAction(changeAction)
    , m_removeAction(removeAction)
{
    connect(m_setAction, &QAction::triggered, this, &PasswordActions::setPassword);
    connect(m_changeAction, &QAction::triggered, this, &PasswordActions::changePassword);
    connect(m_removeAction, &QAction::triggered, this, &PasswordActions::removePassword);
}

QString PasswordActions::storedDigest() const
{
    return PasswordStore(m_context.config.passwordStore).readValue(kPasswordValue, QString());
}

// The dialog's passwordValue works both ways: it takes the stored digest in and holds the typed
// text afterwards. While the dialog has not been made yet the answer is false, just as for Cancel.
bool PasswordActions::askPassword(const QString &mode, const QString &stored, QString *typed)
{
    PasswordDialog *dialog = m_windows ? m_windows->password : nullptr;
    if (!dialog)
        return false;
    dialog->mode = mode;
    dialog->passwordValue = stored;
    // The start-up hourglass is not for the dialog.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const bool ok = dialog->exec() == QDialog::Accepted;
    QApplication::restoreOverrideCursor();
    if (ok && typed)
        *typed = dialog->passwordValue;
    // Cleared after the copy above and also on Cancel, so neither digest nor typed text stays in
    // the dialog.
    dialog->passwordValue.clear();
    return ok;
}

bool PasswordActions::writeStoredValue(const QString &value)
{
    PasswordStore store(m_context.config.passwordStore);
    if (store.writeValue(kPasswordValue, value))
        return true;
    qCWarning(lcApp) << "cannot write the password store" << store.path();
    m_context.seams.messages->showMessage(tr("Nie udało się zapisać hasła."));
    return false;
}

bool PasswordActions::storeNewPassword(const QString &password)
{
    const QString digest = passwordDigest(password);
    if (digest.isEmpty()) {
        // An empty value would remove the password.
        m_context.seams.messages->showMessage(tr("Nie udało się zapisać hasła."));
        return false;
    }
    if (!writeStoredValue(digest))
        return false;
    showActionsFor(digest);
    return true;
}

bool PasswordActions::checkAccessPassword()
{
    const QString stored = storedDigest();
    // With nothing stored the dialog is skipped. The actions are set afterwards whatever the
    // answer was.
    const bool granted = stored.isEmpty() || askPassword(kCheckMode, stored, nullptr);
    showActionsFor(stored);
    return granted;
}

void PasswordActions::showActionsFor(const QString &storedValue)
{
    m_setAction->setVisible(storedValue.isEmpty());
    m_removeAction->setVisible(!storedValue.isEmpty());
    m_changeAction->setVisible(!storedValue.isEmpty());
}

void PasswordActions::setPassword()
{
    QString password;
    // Cancelling ends silently, while a failed write has already been reported by
    // storeNewPassword.
    if (!askPassword(kNewPasswordMode, QString(), &password) || !storeNewPassword(password))
        return;
    m_context.seams.messages->showMessage(tr("Ustawiono nowe hasło."));
}

void PasswordActions::changePassword()
{
    QString password;
    if (!askPassword(kNewPasswordMode, storedDigest(), &password) || !storeNewPassword(password))
        return;
    m_context.seams.messages->showMessage(tr("Zmieniono hasło."));
}

void PasswordActions::removePassword()
{
    if (!m_context.seams.messages->ask(tr("Na pewno usunąć hasło dostępu do programu?\n(Wymaga podania hasła)"),
                                       tr("Usunięcie hasła")))
        return;
    // The order matters: the password is checked before the empty value, which stands for no
    // password, overwrites the digest.
    if (!askPassword(kCheckMode, storedDigest(), nullptr) || !writeStoredValue(QString()))
        return;
    showActionsFor(QString());
    m_context.seams.messages->showMessage(tr("Usunięto hasło."));
}

} // namespace kolva
