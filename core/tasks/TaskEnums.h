/*
 * Link kinds and repetition periods a task can have.
 */
#pragma once

enum TLinkType { lnk_Invalid, lnk_Valid, lnk_Trello };
enum TTaskRepeat { tsk_rp_None, tsk_rp_Weekly, tsk_rp_Monthly };
