#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace kolva {

struct AppContext;

// Tells the user, when the empty template is shown, that a saved copy can be edited; can be switched off for good.
class SaveAsHintDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SaveAsHintDialog(AppContext &context, QWidget *parent = nullptr);

    QCheckBox *dontShowAgainBox = nullptr;
    QPushButton *okButton = nullptr;

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace kolva
