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
class TForm_Haslo : public QDialog
{
    Q_OBJECT
public:
    TForm_Haslo(AppContext &context, QWidget *parent = nullptr);

    QString dialogMode;
    QString passwordValue;

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QPushButton *btnZatwierdz = nullptr;
    QPushButton *btnAnuluj = nullptr;

    void SetUpMode();
    void UpdateConfirmButton();
    bool ValidateInput();
    void btnZatwierdzClick();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void FormShow();
    void fail(const QString &message, QLineEdit *edit);

    AppContext &m_context;
};

} // namespace kolva
