#pragma once

#include "infowindow.h"

#include <QVector>

namespace kolva {

struct AppContext;
class LinkLabel;

// "O programie": the product picture with three web addresses.
class TForm_OProgramie : public InfoWindow
{
    Q_OBJECT
public:
    TForm_OProgramie(AppContext &context, QWidget *parent = nullptr);

    LinkLabel *Label1 = nullptr;
    LinkLabel *Label2 = nullptr;
    LinkLabel *Label3 = nullptr;

    void Label_Link_OnClick(LinkLabel *label);
};

} // namespace kolva
