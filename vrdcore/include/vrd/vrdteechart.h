// Preview of a chart as a one-page report, built by the chart-page plug-in
// from the figure's address left in the data registry.
#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

#include "wyqchart/figure.h"

typedef struct HWND__* HWND;

namespace VRDCHART {

// Stores the figure as "Edition/FigurePtr", writes a manual report of one
// chart document titled `titre` and runs its modal preview. The figure is
// kept alive until the preview is closed; when the call returns,
// "FigurePtr" holds null again, so that a chart page made later (a print of
// a report naming the chart module) shows its title without a picture.
void PreviewChart(HWND parent, boost::shared_ptr<const WYQCHART::TFigure> figure, const std::string& titre);

}  // namespace VRDCHART
