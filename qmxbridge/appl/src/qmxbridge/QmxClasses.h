// The QMX schema classes the mapping manager reads and writes.
#pragma once

#include "QMX_mapping/CQMX_mappingDoc.h"
#include "QMX_mapping/CValidator.h"
#include "QMX_mapping/Ccatalogue_produits_type.h"
#include "QMX_mapping/CcompartimentsType.h"
#include "QMX_mapping/CecheanceType.h"
#include "QMX_mapping/Cetude_type.h"
#include "QMX_mapping/Cevaluation_type.h"
#include "QMX_mapping/Cflux_type.h"
#include "QMX_mapping/Cfluxs_type.h"
#include "QMX_mapping/Cmessage_type.h"
#include "QMX_mapping/Cpersonne_type.h"
#include "QMX_mapping/Cpersonnes_type.h"
#include "QMX_mapping/Cqmx_type.h"
#include "QMX_mapping/Cservice_type.h"
#include "QMX_mapping/Cservices_type.h"
#include "QMX_mapping/Cstatut_reponse_type.h"
#include "QMX_mapping/Cstock_type.h"
#include "QMX_mapping/Cstocks_type.h"
#include "altova/exception.h"

// The suite's date class.
namespace wyq {
// Declared without its definition, which is enough for headers such as MappingXML.h that only name
// dates by reference. A file that assigns or copies a date needs the complete class first, so
// Schedules.cpp also includes altova/wyq_date.h.
class Date;
}
