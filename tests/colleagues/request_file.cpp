// A request file of the mapping manager's file mode, a study of 3000
// persons whose ids carry the content's mark ("AAAA0042"), saved by the host
// through the file helper; a calculation-service adapter runs on it (load
// and map, no response written) and notes the persons it was given.
#include <stdexcept>
#include <string>
#include <vector>

#include "product_files.h"
#include "qmxbridge/MappingXML.h"
#include "wyqfile/atomic_file.h"

namespace colleagues {
// Named: the test program compiles its files together.
namespace request_file {

constexpr int kPersons = 3000;

std::string Id(char mark, int i) { return std::string(4, mark) + Numbered(i); }

bool Write(const std::string& path, char mark) {
  std::string request =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
      "<qmx version=\"2.4\"><services><service id=\"S1\" code=\"vestra_suivi_etudes\"/></services>\n"
      "<etudes><etude id=\"E1\"><personnes>\n";
  for (int i = 0; i < kPersons; ++i) request += "<personne id=\"" + Id(mark, i) + "\"/>\n";
  request += "</personnes></etude></etudes></qmx>\n";
  return wyq::file::TryWriteReplacing(path, request);
}

// The adapter of a calculation service: notes the ids of the study's persons.
class NotesPersons : public MappingXML {
 public:
  explicit NotesPersons(const std::string& path) : MappingXML(path.c_str()) {}
  void Mapping(QMX_mapping::Cqmx_type& in, QMX_mapping::Cqmx_type&) override {
    QMX_mapping::Cpersonnes_type persons = in.Getetudes().GetetudeAt(0).Getpersonnes();
    for (int i = 0; i < persons.GetpersonneCount(); ++i) ids.push_back(std::string(persons.GetpersonneAt(i).Getid()));
  }
  std::vector<std::string> ids;
};

// The persons the adapter was given; a refusal is what the run threw (its
// exception mode asks for it) and its last error.
Answer Read(const std::string& path, const std::string&) {
  NotesPersons run(path);
  run.SetModeString(false);
  run.SetModeMapping(MappingXML::MODE_ENTREE);
  run.SetModeException(MappingXML::EXCEPTION_LEVEE);
  std::string thrown;
  try {
    run.Execute();
  } catch (const std::runtime_error& e) {
    thrown = e.what();
  }
  if (!thrown.empty() || !run.GetDerniereErreur().empty()) {
    return {true, "the run threw \"" + thrown + "\"; its last error: " + run.GetDerniereErreur(), {}};
  }
  return {false, "", run.ids};
}

std::vector<std::string> Expected(char mark) {
  std::vector<std::string> ids;
  for (int i = 0; i < kPersons; ++i) ids.push_back(Id(mark, i));
  return ids;
}

}  // namespace request_file

ProductFile RequestFile() {
  return {"the mapping manager in file mode (MappingXML::Execute)", "requete.xml", request_file::Write,
          request_file::Read, request_file::Expected};
}

}  // namespace colleagues
