#pragma once
// One patient row (`userinfo`) as it is read back.
#include <QString>

struct UserInfoItem
{
    QString userName;
    int userSex = 0;         // the sex byte, e.g. 77 for 'M'
    int userBirthYear = 0;   // year of birth - 1900
    int userBirthMonth = 0;
    int userBirthDate = 0;
    int userHeight = 0;
    int userWeight = 0;
    int userPhone = 0;
    QString userAddress;
    QString userNote;
};
