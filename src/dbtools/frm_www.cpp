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
    auto *intro = new QLabel(central);
    intro->setObjectName(QStringLiteral("lblIntro"));
    outer->addWidget(intro);
    auto *link = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(address().toHtmlEscaped()), central);
    link->setObjectName(QStringLiteral("lblAddress"));
    link->setTextFormat(Qt::RichText);
    link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    connect(link, &QLabel::linkActivated, this, &frmWWW::openPage);
    outer->addWidget(link);
    outer->addStretch();
    setCentralWidget(central);

    // The page goes to the browser once, as the window opens; the window
    // says whether it went.
    const bool handed = openPage(address());
    intro->setText(handed ? QStringLiteral("The update page was opened in your web browser. To open it again, "
                                           "click its address:")
                          : QStringLiteral("Open this address in a web browser:"));
}

bool frmWWW::openPage(const QString &url)
{
    const OpenResult opened = st.shell.open(url);
    if (!opened)
        st.dialogs.message(QStringLiteral("The update page could not be handed to a web browser. Open this address "
                                          "in a browser:\n%1\n%2")
                               .arg(url, opened.reason));
    return bool(opened);
}
