/*
 * Declares the call by which code knowing only CPerson has lawyers forget somebody.
 */
#pragma once
class CPerson;
void LawyerForgetPerson(CPerson* person);
