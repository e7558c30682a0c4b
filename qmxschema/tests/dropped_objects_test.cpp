// Objects made and never placed are not held for ever: a million
// default-constructed messages made and dropped while a default-constructed
// root lives leave the process's memory where it was, and objects made on
// either side of them still land in the tree when placed.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "QMX_mapping/CQMX_mappingDoc.h"
#include "QMX_mapping/Cmessage_type.h"
#include "QMX_mapping/Cqmx_type.h"
#include "description_facts.h"

#if defined(__SANITIZE_ADDRESS__)
#define DROPPED_OBJECTS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DROPPED_OBJECTS_ASAN 1
#endif
#endif

#ifdef DROPPED_OBJECTS_ASAN
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using namespace QMX_mapping;

constexpr std::size_t kMegabyte = 1024 * 1024;

// The memory the process holds. Without AddressSanitizer, its resident set.
// Under it the resident set says little (freed blocks wait in a quarantine of
// up to 256 MB, and every block carries red zones and shadow memory), so the
// sanitizer's own count of the bytes allocated and not yet freed is used: what
// the kit keeps, and nothing the sanitizer adds.
std::size_t HeldBytes() {
#ifdef DROPPED_OBJECTS_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
#endif
}

}  // namespace

TEST(DroppedObjects, AMillionDroppedMessagesGrowMemoryByLessThan100MB) {
    Cqmx_type root;  // default-constructed, alive throughout
    root.Addversion(CversionType("2.4"));
    Cmessage_type early;  // made before the others, placed after them
    early.Addseverite(Cseverite_type_code("INF"));

    const std::size_t before = HeldBytes();
    std::size_t highest = before;
    constexpr int kMessages = 1000000;
    for (int i = 0; i < kMessages; ++i) {
        Cmessage_type message;
        if (i % 10000 == 0) {
            highest = std::max(highest, HeldBytes());
        }
    }
    highest = std::max(highest, HeldBytes());
    RecordProperty("growth_kb", std::to_string((highest - before) / 1024));
    EXPECT_LT(highest - before, 100 * kMegabyte) << (highest - before) / kMegabyte << " MB";

    // Objects made before and after the dropped ones are placed as usual, and
    // writes through them after placing land in the document.
    Cmessage_type late;
    late.Addseverite(Cseverite_type_code("WAR"));
    Cservices_type services;
    root.Addservices(services);
    Cservice_type service;
    services.Addservice(service);
    service.Addid(altova::CSchemaString("S1"));
    Creponse_type reponse;
    service.Addreponse(reponse);
    Cstatut_reponse_type statut;
    reponse.Addstatut(statut);
    statut.Addcode(Cstatut_reponse_code("OK"));
    statut.Addmessage(early);
    statut.Addmessage(late);
    early.Addtexte(altova::CSchemaString("avant"));
    late.Addtexte(altova::CSchemaString("après"));

    CQMX_mappingDoc writer;
    CQMX_mappingDoc reader;
    Cqmx_type reread(qmxschema::test::Reload(reader, qmxschema::test::Save(writer, root, "qmx"), "qmx"));
    Cstatut_reponse_type status = reread.Getservices().Getservice().Getreponse().Getstatut();
    ASSERT_EQ(status.GetmessageCount(), 2);
    EXPECT_EQ(static_cast<std::string>(status.GetmessageAt(0).Getseverite()), "INF");
    EXPECT_EQ(status.GetmessageAt(0).Gettexte().GetValue(), "avant");
    EXPECT_EQ(static_cast<std::string>(status.GetmessageAt(1).Getseverite()), "WAR");
    EXPECT_EQ(status.GetmessageAt(1).Gettexte().GetValue(), "après");
    EXPECT_EQ(static_cast<std::string>(reread.Getversion()), "2.4");
}
