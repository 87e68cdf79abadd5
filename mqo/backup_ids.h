// Control ids of the restore-from-backup dialog; shared by the resource script and the code.
#pragma once

#define IDC_BACKUP_LIST 1017
#define IDC_BACKUP_PATH 1018
