#include "frm_www.h"
#include "catalogue/state.h"

#include <QLabel>
#include <QVBoxLayout>

QString frmWWW::address() { return QStringLiteral(MENSARO_UPDATE_URL); }

frmWWW::frmWWW(AppState &state) : Form(state, FormId::WWW)
{
    setWindowTitle(QStringLiteral("Download Online Updates"));
    auto *central = new QWidget(this);
    auto *outer = new QVBoxLayout(central);
    auto *intro = new QLabel(QStringLiteral("Open the update page in your web browser:"), central);
    intro->setObjectName(QStringLiteral("lblIntro"));
    outer->addWidget(intro);
    auto *link = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(address().toHtmlEscaped()), central);
    link->setObjectName(QStringLiteral("lblAddress"));
    link->setTextFormat(Qt::RichText);
    link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    connect(link, &QLabel::linkActivated, this, [this](const QString &url) { st.shell.open(url); });
    outer->addWidget(link);
    outer->addStretch();
    setCentralWidget(central);

    if (!st.shell.open(address()))
        st.dialogs.message(QStringLiteral("The update page could not be handed to a web browser. "
                                          "Open this address in a browser:\n%1")
                               .arg(address()));
}
