#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kolva {

struct AppContext;

// The modal password dialog: enters a new password ("HASLO", with the old one first when one is set) or checks the
// password ("KONTROLA"). The caller sets dialogMode and passwordValue (the stored digest, empty for none); after an
// OK close passwordValue holds the typed password.
class PasswordDialog : public QDialog
{
    Q_OBJECT
public:
    PasswordDialog(AppContext &context, QWidget *parent = nullptr);

    QString mode;
    QString passwordValue;

    QLabel *firstRowLabel = nullptr;
    QLabel *secondRowLabel = nullptr;
    QLabel *thirdRowLabel = nullptr;
    QLineEdit *oldPasswordEdit = nullptr;
    QLineEdit *passwordEdit = nullptr;
    QLineEdit *confirmationEdit = nullptr;
    QPushButton *confirmButton = nullptr;
    QPushButton *cancelButton = nullptr;

    void setUpMode();
    void updateConfirmButton();
    bool validateInput();
    void confirm();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void prepareRows();
    void fail(const QString &message, QLineEdit *edit);

    AppContext &m_context;
};

} // namespace kolva
