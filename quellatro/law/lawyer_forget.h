#pragma once
class CGangMember;
class CMapObject;
class CPerson;
void LawyerForgetPerson(CPerson* person);
/// The lawyer (when the member is one) takes the person off his payroll.
void LawyerForgetPerson(CGangMember* lawyer, CMapObject* person);
