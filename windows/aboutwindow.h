#pragma once

#include "infowindow.h"

#include <QVector>

namespace kolva {

struct AppContext;
class LinkLabel;

// "O programie": the product picture with three web addresses.
class AboutWindow : public InfoWindow
{
    Q_OBJECT
public:
    AboutWindow(AppContext &context, QWidget *parent = nullptr);

    LinkLabel *makerLink = nullptr;
    LinkLabel *publisherLink = nullptr;
    LinkLabel *partnerLink = nullptr;

    void openLink(LinkLabel *label);
};

} // namespace kolva
