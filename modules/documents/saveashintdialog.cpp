/*
 * Builds and places a small modal message with a check box and an OK button. The constructor lays
 * out the controls and ties the button to accept, and reject leads there too, so the dialog has a
 * single result. The state of the check box is only held in the control; nothing here stores it.
 */
#include "saveashintdialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace kolva {

// These window flags give a title bar without a close button, and the fixed size keeps the window
// from being resized.
SaveAsHintDialog::SaveAsHintDialog(AppContext &, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("SaveAsHintDialog"));
    setWindowTitle(tr("Info"));
    setModal(true);
    setFixedSize(441, 137);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 10, 16, 8);
    layout->setSpacing(4);
    auto *line1 =
        new QLabel(tr("Klikając <b>Zapisz jako</b> i zapisując dokument w dowolnym miejscu na komputerze,"), this);
    line1->setObjectName(QStringLiteral("line1"));
    line1->setTextFormat(Qt::RichText);
    // Wider fonts than the window was drawn for wrap the first line rather than cut it.
    line1->setWordWrap(true);
    auto *line2 = new QLabel(tr("będziesz mógł go edytować."), this);
    line2->setObjectName(QStringLiteral("line2"));
    layout->addWidget(line1);
    layout->addWidget(line2);
    auto *bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("bevel"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    layout->addWidget(bevel);
    auto *row = new QHBoxLayout;
    dontShowAgainBox = new QCheckBox(tr("Nie pokazuj więcej tego komunikatu"), this);
    dontShowAgainBox->setObjectName(QStringLiteral("dontShowAgainBox"));
    okButton = new QPushButton(tr("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setDefault(true);
    okButton->setAutoDefault(true);
    row->addWidget(dontShowAgainBox, 1);
    row->addWidget(okButton);
    layout->addLayout(row);

    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
}

void SaveAsHintDialog::reject()
{
    // OK is also the cancel button: Esc closes with the same result as Enter.
    accept();
}

// Runs at each showing, so a position set beforehand is replaced. The available area leaves out
// the taskbar: in one of 1920 x 1040 at the origin the 441 x 137 window goes to 959 - 220 = 739
// and 519 - 68 = 451.
void SaveAsHintDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}

} // namespace kolva
