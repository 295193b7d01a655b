/*
 * Forwards the document's requests to a view only when a dynamic_cast finds it is a CInfoViewer;
 * any other view, or a null document, is passed over without effect.
 */
#include "report/ReportViewerLink.h"

#include "model/TalusimDoc.h"
#include "report/AnalysisReport.h"
#include "report/InfoViewer.h"

namespace ReportViewerLink {

bool IsReportViewer(CView* view) { return dynamic_cast<CInfoViewer*>(view) != nullptr; }

void MarkOutOfDate(CView* view) {
    if (auto* viewer = dynamic_cast<CInfoViewer*>(view)) viewer->MarkOutOfDate();
}

void WriteAnalysisReport(CView* view, CTalusimDoc* document) {
    auto* viewer = dynamic_cast<CInfoViewer*>(view);
    if (viewer == nullptr || document == nullptr) return;
    // A fresh CAnalysisReport, given the document and its database, writes into the viewer between
    // BeginRtf and EndRtf.
    viewer->BeginRtf();
    CAnalysisReport report;
    report.SetDatabase(document->GetDatabase());
    report.SetDocument(document);
    report.WriteToViewer(viewer);
    viewer->EndRtf();
}

} // namespace ReportViewerLink
