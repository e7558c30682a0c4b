// The chart page of a report: the document module that the report engine
// loads by name for a chart preview.
#pragma once

#include "vrdengine/element_prn.h"
#include "vrdengine/toc.h"
#include "vrdrtfdoc/document_rtf.h"

extern "C" {
// Answers the document information of a chart page (request kind 1), null
// for any other request, or when there is no memory for it. The engine frees
// what it gets.
TZelDocInfos* EventDocInit(TZelParam* param);
}

// Fills `document` with a one-page document: the title block, three empty
// lines and the chart read back through the registry's "Edition/FigurePtr".
// Fails (std::runtime_error, after the assertion report) when the registry,
// "Edition" or "FigurePtr" cannot be reached.
void BuildChartDocument(TZelParam* param, IDocumentRTF*& document, TZelDocInfos* infos);
// Always 1.
int ChartDocumentStatus(TZelParam* param, TZelDocInfos* infos);
