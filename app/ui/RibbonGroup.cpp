#include "RibbonGroup.h"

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

QToolButton* RibbonGroup::addAction(QAction* action)
{
    auto* button = new QToolButton(this);
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setIconSize(QSize(22, 22));
    button->setMinimumWidth(58);
    buttons_->addWidget(button);
    all_ << button;
    return button;
}

void RibbonGroup::setMinimized(bool minimized)
{
    for (QToolButton* b : all_)
        b->setVisible(!minimized || keep_.contains(b));
    title_->setVisible(!minimized);
    setFrameShape(minimized ? QFrame::NoFrame : QFrame::StyledPanel);
}
