#include "corrections/ui/value_slider.h"

#include <QLabel>
#include <algorithm>

namespace tessary {

ValueSlider::ValueSlider(int minimum, int maximum, int shownOffset, QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
    , label_(new QLabel(parent))
    , shownOffset_(shownOffset)
{
    setRange(minimum, maximum);
    label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Wide enough for either end, so the label does not change size as the value moves.
    const QFontMetrics metrics = label_->fontMetrics();
    label_->setMinimumWidth(std::max(metrics.horizontalAdvance(QString::number(minimum + shownOffset)),
                                metrics.horizontalAdvance(QString::number(maximum + shownOffset)))
        + 4);
    showValue();
}

void ValueSlider::sliderChange(SliderChange change)
{
    QSlider::sliderChange(change);
    if (change == SliderValueChange || change == SliderRangeChange)
        showValue();
}

void ValueSlider::showValue()
{
    label_->setText(QString::number(value() + shownOffset_));
}

} // namespace tessary
