// Audit messages built bottom-up as callers build them: each message made,
// its variables added to it, the message placed under the list, and only
// then the variables filled. Under a list whose placement copies the message
// into another document, what is written through the variables (and through
// their own variables, made before the placement) still lands in the saved
// text.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "../../platform/altova/src/document_holder.h"
#include "QMX_mapping/CQMX_mappingDoc.h"
#include "QMX_mapping/Caudit_message_type.h"
#include "QMX_mapping/Caudit_variable_type.h"
#include "QMX_mapping/Caudit_variables_type.h"
#include "QMX_mapping/CmessagesType.h"

using namespace QMX_mapping;

namespace {

// Builds count messages under the list, then counts, in the saved and
// reloaded text, the messages whose location and variable were lost.
int LostAfterSaving(CmessagesType& list, int count) {
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        Caudit_message_type message;
        message.Addid(Cid_type("M" + n));
        message.Addregle_id(Cid_type("R"));
        Caudit_variables_type variables;
        message.Addvariables(variables);
        Caudit_variable_type variable;
        variables.Addvariable(variable);
        list.Addmessage(message);
        variables.Addlocation(altova::CSchemaString("L" + n));
        variable.Addname(Ccode_type("N" + n));
        variable.Addvalue2(Cstring_optionnel_type("V" + n));
    }
    CQMX_mappingDoc writer;
    writer.SetEncoding("ISO-8859-1");
    writer.SetRootElementName("", "messages");
    const std::string text = writer.SaveToString(list, true, true);
    CQMX_mappingDoc reader;
    CmessagesType read(reader.LoadFromString(text));
    EXPECT_EQ(read.GetmessageCount(), count);
    int lost = 0;
    int i = 0;
    for (Caudit_message_type message = read.Getmessage(); message.GetDOMNode() != nullptr;
         message = read.GetNextmessage(message), ++i) {
        const std::string n = std::to_string(i);
        Caudit_variables_type variables = message.Getvariables();
        const bool kept = variables.Haslocation() && variables.Getlocation().GetValue() == "L" + n &&
                          variables.Hasvariable() && variables.Getvariable().Hasname() &&
                          static_cast<std::string>(variables.Getvariable().Getname()) == "N" + n &&
                          static_cast<std::string>(variables.Getvariable().Getvalue2()) == "V" + n;
        lost += kept ? 0 : 1;
    }
    return lost;
}

}  // namespace

// The ways a bottom-up build crosses documents: a loaded list, and a list
// made before the thread's scratch document was retired (the state 32 768
// messages built bottom-up once reached, reached here by objects made and
// dropped).
TEST(PlacedMessages, VariablesFilledAfterTheirMessageWasPlacedAreSaved) {
    struct Way {
        const char* name;
        int messages;
        std::function<void()> before;  // run after the list is made
        bool loaded;
    };
    const Way ways[] = {
        {"under a loaded list", 3, [] {}, true},
        {"under a list older than the scratch document",
         3,
         [] {
             for (std::size_t i = 0; i < altova::detail::DocumentHolder::kScratchDiscardLimit; ++i) {
                 Caudit_variable_type dropped;
             }
         },
         false},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        CQMX_mappingDoc doc;
        CmessagesType list = way.loaded ? CmessagesType(doc.LoadFromString("<messages/>")) : CmessagesType();
        way.before();
        EXPECT_EQ(LostAfterSaving(list, way.messages), 0);
    }
}
