/*
 * Builds one ribbon group as a framed column: a row of buttons on top and a disabled, centred
 * title below. Every button comes from makeButton, which records it in all_ so setMinimized can
 * hide all but those marked with keepWhenMinimized.
 */
#include "RibbonGroup.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

RibbonGroup::RibbonGroup(const QString& title, QWidget* parent) : QFrame(parent)
{
    setObjectName(title);
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    // Whole captions: the group never shrinks its buttons below their text.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(0);
    buttons_ = new QHBoxLayout;
    buttons_->setSpacing(1);
    layout->addLayout(buttons_);
    title_ = new QLabel(title, this);
    title_->setAlignment(Qt::AlignCenter);
    title_->setEnabled(false);
    layout->addWidget(title_);
}

QToolButton* RibbonGroup::makeButton(QAction* action, Qt::ToolButtonStyle style, int iconSize)
{
    auto* button = new QToolButton(this);
    button->setDefaultAction(action);
    button->setToolButtonStyle(style);
    button->setAutoRaise(true);
    button->setIconSize(QSize(iconSize, iconSize));
    QFont compact = button->font();
    // Button text is drawn at 90% of the default point size.
    compact.setPointSizeF(compact.pointSizeF() * 0.9);
    button->setFont(compact);
    all_ << button;
    return button;
}

QToolButton* RibbonGroup::addAction(QAction* action)
{
    // The key goes under the caption ("Obtener Datos" over "(F9)"): the ribbon then fits
    // a 1280-pixel screen. Only the button's text breaks; the command keeps its caption.
    const QString caption = action->text();
    // "Obtener Datos (F9)" becomes "Obtener Datos" over "(F9)"; a caption starting with " (" or
    // not ending in ')' stays whole.
    const qsizetype key = caption.lastIndexOf(" (");
    if (key > 0 && caption.endsWith(')'))
        action->setIconText(caption.left(key) + '\n' + caption.mid(key + 1));
    QToolButton* button = makeButton(action, Qt::ToolButtonTextUnderIcon, 22);
    buttons_->addWidget(button);
    return button;
}

void RibbonGroup::addSmallActions(const QList<QAction*>& actions)
{
    auto* grid = new QGridLayout;
    grid->setSpacing(0);
    for (int i = 0; i < actions.size(); ++i) {
        QToolButton* button = makeButton(actions[i], Qt::ToolButtonTextBesideIcon, 16);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // Items fill columns of two: i=0,1 go to column 0 and i=2,3 to column 1, so an odd last
        // item sits alone at the top.
        grid->addWidget(button, i % 2, i / 2);
    }
    buttons_->addLayout(grid);
}

void RibbonGroup::setMinimized(bool minimized)
{
    for (QToolButton* b : all_)
        b->setVisible(!minimized || keep_.contains(b));
    title_->setVisible(!minimized);
    setFrameShape(minimized ? QFrame::NoFrame : QFrame::StyledPanel);
}
