/*
 * Builds the product window with three links whose texts come from the configuration; a click
 * opens the text of the label clicked.
 */
#include "aboutwindow.h"

#include "appcontext.h"
#include "linklabel.h"

#include <QPushButton>

namespace kolva {

AboutWindow::AboutWindow(AppContext &context, QWidget *parent)
    : InfoWindow(tr("O programie"), QStringLiteral(":/art/about.png"), QSize(600, 600), context.seams.shell, parent)
{
    setObjectName(QStringLiteral("AboutWindow"));
    const QStringList links = context.config.aboutLinks;
    const QPoint places[] = {{24, 428}, {296, 428}, {208, 504}};
    // Holds the addresses of the member pointers, so the loop fills the members themselves, in the
    // same order as the configured links and the places.
    LinkLabel **labels[] = {&makerLink, &publisherLink, &partnerLink};
    for (int i = 0; i < 3; ++i) {
        auto *label = new LinkLabel(links.value(i), 11, true, this);
        label->setObjectName(QStringLiteral("companyLink%1").arg(i + 1));
        label->move(places[i]);
        connect(label, &LinkLabel::clicked, this, [this, label] { openLink(label); });
        *labels[i] = label;
    }
    closeButton->setGeometry(144, 544, 313, 25);
}

void AboutWindow::openLink(LinkLabel *label)
{
    openAddress(label->text());
}

} // namespace kolva
