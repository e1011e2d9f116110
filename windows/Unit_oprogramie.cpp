/*
 * Places three clickable addresses from the configuration on the picture window it builds on, and
 * opens the one that is clicked.
 */
#include "Unit_oprogramie.h"

#include "appcontext.h"
#include "linklabel.h"

#include <QPushButton>

namespace kolva {

TForm_OProgramie::TForm_OProgramie(AppContext &context, QWidget *parent)
    : InfoWindow(tr("O programie"), QStringLiteral(":/art/about.png"), QSize(600, 600), context.seams.shell, parent)
{
    setObjectName(QStringLiteral("TForm_OProgramie"));
    const QStringList links = context.config.aboutLinks;
    const QPoint places[] = {{24, 428}, {296, 428}, {208, 504}};
    LinkLabel **labels[] = {&Label1, &Label2, &Label3};
    for (int i = 0; i < 3; ++i) {
        // value() gives an empty text when the configuration lists fewer than three addresses,
        // where at() would be out of range.
        auto *label = new LinkLabel(links.value(i), 11, true, this);
        label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        label->move(places[i]);
        // The handler captures its own label, so one method serves all three.
        connect(label, &LinkLabel::clicked, this, [this, label] { Label_Link_OnClick(label); });
        *labels[i] = label;
    }
    btnZamknij->setGeometry(144, 544, 313, 25);
}

void TForm_OProgramie::Label_Link_OnClick(LinkLabel *label)
{
    openAddress(label->text());
}

} // namespace kolva
