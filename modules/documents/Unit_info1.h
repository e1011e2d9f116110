#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace kolva {

struct AppContext;

// Tells the user, when the empty template is shown, that a saved copy can be edited; can be switched off for good.
class TForm_Info1 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_Info1(AppContext &context, QWidget *parent = nullptr);

    QCheckBox *CheckBox1 = nullptr;
    QPushButton *btnOK = nullptr;

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace kolva
