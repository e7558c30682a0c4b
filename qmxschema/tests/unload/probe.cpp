// A plug-in of a host, as the unload test loads it: it uses the binding the
// way callers do (the switch, a document built bottom-up from
// default-constructed objects with checked enumeration values, saved and read
// back), so that whatever the binding and the kit set up in a process is set
// up when the plug-in goes.
#include <string>

#include "QMX_mapping/CQMX_mappingDoc.h"
#include "QMX_mapping/CValidator.h"
#include "QMX_mapping/Cqmx_type.h"

extern "C" {

__attribute__((visibility("default"))) bool ProbeSwitch() {
    return QMX_mapping::CValidator::GetInstance()->GetState();
}

__attribute__((visibility("default"))) void ProbeSetSwitch(bool state) {
    QMX_mapping::CValidator::GetInstance()->SetState(state);
}

// The version read back from a document built, saved and loaded here.
__attribute__((visibility("default"))) bool ProbeRoundTrip() {
    QMX_mapping::Cqmx_type root;
    root.Addversion(QMX_mapping::CversionType("2.4"));
    root.Addbuild(QMX_mapping::Cbuild_type(int64_t{7}));
    QMX_mapping::CQMX_mappingDoc writer;
    writer.SetEncoding("ISO-8859-1");
    writer.SetRootElementName("", "qmx");
    const std::string text = writer.SaveToString(root, true, true);
    QMX_mapping::CQMX_mappingDoc reader;
    QMX_mapping::Cqmx_type read(reader.LoadFromString(text));
    return static_cast<std::string>(read.Getversion()) == "2.4" && read.Getbuild().GetValue() == 7;
}

}  // extern "C"
