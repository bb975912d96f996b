// What the FBI's payroll purge reads of a gang's lawyer: his payroll records, counted and by
// index (the lawyer's own class keeps them).
#pragma once

class CGangMember;
class CPerson;

/// The number of payroll records of the lawyer; 0 for none or no lawyer.
int LawyerPayrollCount(CGangMember* lawyer);
/// The person of the lawyer's payroll record `index`; null outside the records.
CPerson* LawyerPayrollPerson(CGangMember* lawyer, int index);
