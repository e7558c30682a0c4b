// The report tree the host writes into its data registry (and its profile
// file): two report types with chapters, a chapter inside a chapter,
// documents printed under a condition, documents of two pages, the chart
// page, the table of contents, a document whose module fails and one without
// a page; and, when an input asks for it, empty chapters by the hundred after
// the first type's elements, so that its lists run to a few thousand lines
// while its outputs stay small.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class IDataRegistry;

namespace fuzz::session {

// The host's data registry (a finding when there is none).
IDataRegistry& Registry();

// The host's document module, as the report tree and the manual reports name it.
constexpr const char* kModule = "vrddocumentstest.dll";
constexpr const char* kChartModule = "vrdgraphs.dll";
// A module the host names and the machine lacks (a host installed without it).
constexpr const char* kMissingModule = "vrdabsent.dll";

// The host's clients: "Dupont", whose two report types the host's runs
// mostly print, and "Martin", whose profile holds one report of its own.
enum class Client { Dupont, Martin };
// The report type the host adds itself behind a run.
constexpr const char* kReportTheHostAdds = "Annexe fiscale";

// The names of a client's report types, in their order.
std::vector<std::string> ReportTypeNames(Client client = Client::Dupont);
// The titles of the elements of the report type `name` as the host writes
// it (any client's), empty for a name the host never wrote.
std::vector<std::string> HostTitles(const std::string& name);

// Writes a client's report tree under "Edition/Dossier" of the registry's
// setup domain, with `extra` empty chapters appended to the first report
// type and, when `throwing`, documents whose module's entry point throws;
// with `module_missing`, every document names the module the machine lacks;
// with `some_missing`, some documents of each report type name it (the
// others their own module) and the first report type holds a page the user
// added (kUserPage), ticked, after its table of contents.
void WriteReportTree(int32_t extra, bool throwing = false, Client client = Client::Dupont, bool module_missing = false,
                     bool some_missing = false);

// The title of the user page of the first report type (some_missing).
constexpr const char* kUserPage = "Page libre";

// The largest number of lines an input may add.
constexpr int32_t kMaxExtraLines = 3099;

// What the host's document module answers for document `numero`, as its
// source says: how many pages it builds (none when it fails, its entry
// point throws or it gives no information block), and the text its pages
// show.
int32_t ModulePages(int32_t numero);
std::string ModuleText(int32_t numero);

}  // namespace fuzz::session
