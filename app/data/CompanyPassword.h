#pragma once
// The company password guards the printer model and the company's data. A new
// installation has none: the operator chooses one before the company data is opened.
class TdmGeneral;

bool companyHasPassword(TdmGeneral& dm);
// Asks for a first password (typed twice) and stores its hash. True when the company has a
// password afterwards; false when the operator gave up (what is missing has been said).
bool chooseFirstCompanyPassword(TdmGeneral& dm);
