<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="generator" content="kalo-host">
<title>Kalo Calendar</title>
<script type="text/javascript" src="scripts/jquery-1.12.4.min.js"></script>
<link href="kalo-calendar.min.css" rel="stylesheet" type="text/css">
<script type="text/javascript" src="scripts/kalo-calendar.min.js"></script>
<style type="text/css">
#KaloCalendar1_container
{
   width: 100%;
   max-width: 100%;
   margin: 0 0 20px 0;
}
#KaloCalendar1
{
   border: 1px solid #EBEBEB;
   border-radius: 0px;
   color: #5A5A5A;
   font-family: 'Arial';
   font-size: 19px;
   vertical-align: top;
   width: 100%;
   -webkit-box-shadow: 0 10px 50px -20px #8773C1;
   box-shadow: 0 10px 50px -20px #8773C1;
}
#KaloCalendar1 .calendar-inner
{
   background-color: #FFFFFF;
   -webkit-box-shadow: 5px 0 18px -3px rgba(0,0,0,.15);
   box-shadow: 5px 0 18px -3px rgba(0,0,0,.15);
}
#KaloCalendar1 .calendar-events
{
   background-color: #FBFBFB;
}
#KaloCalendar1 .calendar-inner .calendar-table
{
   font-size: 19px;
}
#KaloCalendar1 .calendar-sidebar > .month-list > .calendar-months > li,
#KaloCalendar1 .event-container > .event-info > p.event-title
{
   font-size: 19px;
}
#KaloCalendar1 .event-container:hover
{
   background-color: #FFFFFF;
   -webkit-box-shadow: 0 3px 12px -4px rgba(0,0,0,.65);
   box-shadow: 0 3px 12px -4px rgba(0,0,0,.65);
}
#KaloCalendar1 .calendar-sidebar > .calendar-year > p,
#KaloCalendar1 .calendar-events > .event-header > p,
#KaloCalendar1 th[colspan="7"]
{
   font-size: 29px;
}
#KaloCalendar1 .calendar-sidebar
{
   background-color: #8773C1;
   color: #FFFFFF;
   -webkit-box-shadow: 5px 0 18px -3px #8773C1;
   box-shadow: 5px 0 18px -3px #8773C1;
}
#KaloCalendar1 tr.calendar-header .calendar-header-day,
#KaloCalendar1 tr.calendar-body .calendar-day .day,
#KaloCalendar1 .calendar-events > .event-header > p,
#KaloCalendar1 .event-container > .event-info > p
{
   color: #5A5A5A;
}
#KaloCalendar1 tr.calendar-body .calendar-day .day.calendar-active, #KaloCalendar1 tr.calendar-body .calendar-day .day.calendar-active:hover
{
   border-color: rgba(90,90,90,0.50);
}
#KaloCalendar1 tr.calendar-body .calendar-day .day:hover
{
   background-color: #DADADA;
}
#KaloCalendar1 .calendar-sidebar > span#sidebarToggler,
#KaloCalendar1 #eventListToggler
{
   display: flex;
   background-color: #8773C1;
   -webkit-box-shadow: 5px 0 18px -3px #8773C1;
   box-shadow: 5px 0 18px -3px #8773C1;
}
#KaloCalendar1 th[colspan="7"],
#KaloCalendar1 #eventListToggler
{
   color: #8773C1;
}
#KaloCalendar1 th[colspan="7"]::after
{
   background-color: rgba(135,115,193,0.15);
}
#KaloCalendar1 .calendar-sidebar > .month-list > .calendar-months > li:hover
{
   background-color: #A692E0;
}
#KaloCalendar1 .calendar-sidebar > .month-list > .calendar-months > li.active-month
{
   background-color: #A692E0;
}
#KaloCalendar1 .calendar-sidebar > .calendar-year > button.icon-button > span
{
   border-right: 4px solid #FFFFFF;
   border-bottom: 4px solid #FFFFFF;
}
#KaloCalendar1 button.icon-button > span.chevron-arrow-left
{
   border-right: 6px solid #FFFFFF;
   border-bottom: 6px solid #FFFFFF;
}
#KaloCalendar1 button.icon-button > span.chevron-arrow-right
{
   border-right: 4px solid #FFFFFF;
   border-bottom: 4px solid #FFFFFF;
}
#KaloCalendar1 button.icon-button > span.bars::before, #KaloCalendar1 button.icon-button > span.bars::after,
#KaloCalendar1 button.icon-button > span.bars
{
   background-color: #FFFFFF;
}
#KaloCalendar2_container
{
   width: 100%;
   max-width: 100%;
   margin: 0 0 20px 0;
}
#KaloCalendar2
{
   border: 1px solid #EBEBEB;
   border-radius: 0px;
   color: #5A5A5A;
   font-family: 'Arial';
   font-size: 19px;
   vertical-align: top;
   width: 100%;
   -webkit-box-shadow: 0 10px 50px -20px #8773C1;
   box-shadow: 0 10px 50px -20px #8773C1;
}
#KaloCalendar2 .calendar-inner
{
   background-color: #FFFFFF;
   -webkit-box-shadow: 5px 0 18px -3px rgba(0,0,0,.15);
   box-shadow: 5px 0 18px -3px rgba(0,0,0,.15);
}
#KaloCalendar2 .calendar-events
{
   background-color: #FBFBFB;
}
#KaloCalendar2 .calendar-inner .calendar-table
{
   font-size: 19px;
}
#KaloCalendar2 .calendar-sidebar > .month-list > .calendar-months > li,
#KaloCalendar2 .event-container > .event-info > p.event-title
{
   font-size: 19px;
}
#KaloCalendar2 .event-container:hover
{
   background-color: #FFFFFF;
   -webkit-box-shadow: 0 3px 12px -4px rgba(0,0,0,.65);
   box-shadow: 0 3px 12px -4px rgba(0,0,0,.65);
}
#KaloCalendar2 .calendar-sidebar > .calendar-year > p,
#KaloCalendar2 .calendar-events > .event-header > p,
#KaloCalendar2 th[colspan="7"]
{
   font-size: 29px;
}
#KaloCalendar2 .calendar-sidebar
{
   background-color: #8773C1;
   color: #FFFFFF;
   -webkit-box-shadow: 5px 0 18px -3px #8773C1;
   box-shadow: 5px 0 18px -3px #8773C1;
}
#KaloCalendar2 tr.calendar-header .calendar-header-day,
#KaloCalendar2 tr.calendar-body .calendar-day .day,
#KaloCalendar2 .calendar-events > .event-header > p,
#KaloCalendar2 .event-container > .event-info > p
{
   color: #5A5A5A;
}
#KaloCalendar2 tr.calendar-body .calendar-day .day.calendar-active, #KaloCalendar2 tr.calendar-body .calendar-day .day.calendar-active:hover
{
   border-color: rgba(90,90,90,0.50);
}
#KaloCalendar2 tr.calendar-body .calendar-day .day:hover
{
   background-color: #DADADA;
}
#KaloCalendar2 .calendar-sidebar > span#sidebarToggler,
#KaloCalendar2 #eventListToggler
{
   display: flex;
   background-color: #8773C1;
   -webkit-box-shadow: 5px 0 18px -3px #8773C1;
   box-shadow: 5px 0 18px -3px #8773C1;
}
#KaloCalendar2 th[colspan="7"],
#KaloCalendar2 #eventListToggler
{
   color: #8773C1;
}
#KaloCalendar2 th[colspan="7"]::after
{
   background-color: rgba(135,115,193,0.15);
}
#KaloCalendar2 .calendar-sidebar > .month-list > .calendar-months > li:hover
{
   background-color: #A692E0;
}
#KaloCalendar2 .calendar-sidebar > .month-list > .calendar-months > li.active-month
{
   background-color: #A692E0;
}
#KaloCalendar2 .calendar-sidebar > .calendar-year > button.icon-button > span
{
   border-right: 4px solid #FFFFFF;
   border-bottom: 4px solid #FFFFFF;
}
#KaloCalendar2 button.icon-button > span.chevron-arrow-left
{
   border-right: 6px solid #FFFFFF;
   border-bottom: 6px solid #FFFFFF;
}
#KaloCalendar2 button.icon-button > span.chevron-arrow-right
{
   border-right: 4px solid #FFFFFF;
   border-bottom: 4px solid #FFFFFF;
}
#KaloCalendar2 button.icon-button > span.bars::before, #KaloCalendar2 button.icon-button > span.bars::after,
#KaloCalendar2 button.icon-button > span.bars
{
   background-color: #FFFFFF;
}
#KaloCalendar3_container
{
   width: 100%;
   max-width: 100%;
   margin: 0 0 20px 0;
}
#KaloCalendar3
{
   border: 1px solid #EBEBEB;
   border-radius: 0px;
   color: #5A5A5A;
   font-family: 'Arial';
   font-size: 19px;
   vertical-align: top;
   width: 100%;
   -webkit-box-shadow: 0 10px 50px -20px #8773C1;
   box-shadow: 0 10px 50px -20px #8773C1;
}
#KaloCalendar3 .calendar-inner
{
   background-color: #FFFFFF;
   -webkit-box-shadow: 5px 0 18px -3px rgba(0,0,0,.15);
   box-shadow: 5px 0 18px -3px rgba(0,0,0,.15);
}
#KaloCalendar3 .calendar-events
{
   background-color: #FBFBFB;
}
#KaloCalendar3 .calendar-inner .calendar-table
{
   font-size: 19px;
}
#KaloCalendar3 .calendar-sidebar > .month-list > .calendar-months > li,
#KaloCalendar3 .event-container > .event-info > p.event-title
{
   font-size: 19px;
}
#KaloCalendar3 .event-container:hover
{
   background-color: #FFFFFF;
   -webkit-box-shadow: 0 3px 12px -4px rgba(0,0,0,.65);
   box-shadow: 0 3px 12px -4px rgba(0,0,0,.65);
}
#KaloCalendar3 .calendar-sidebar > .calendar-year > p,
#KaloCalendar3 .calendar-events > .event-header > p,
#KaloCalendar3 th[colspan="7"]
{
   font-size: 29px;
}
#KaloCalendar3 .calendar-sidebar
{
   background-color: #8773C1;
   color: #FFFFFF;
   -webkit-box-shadow: 5px 0 18px -3px #8773C1;
   box-shadow: 5px 0 18px -3px #8773C1;
}
#KaloCalendar3 tr.calendar-header .calendar-header-day,
#KaloCalendar3 tr.calendar-body .calendar-day .day,
#KaloCalendar3 .calendar-events > .event-header > p,
#KaloCalendar3 .event-container > .event-info > p
{
   color: #5A5A5A;
}
#KaloCalendar3 tr.calendar-body .calendar-day .day.calendar-active, #KaloCalendar3 tr.calendar-body .calendar-day .day.calendar-active:hover
{
   border-color: rgba(90,90,90,0.50);
}
#KaloCalendar3 tr.calendar-body .calendar-day .day:hover
{
   background-color: #DADADA;
}
#KaloCalendar3 .calendar-sidebar > span#sidebarToggler,
#KaloCalendar3 #eventListToggler
{
   display: flex;
   background-color: #8773C1;
   -webkit-box-shadow: 5px 0 18px -3px #8773C1;
   box-shadow: 5px 0 18px -3px #8773C1;
}
#KaloCalendar3 th[colspan="7"],
#KaloCalendar3 #eventListToggler
{
   color: #8773C1;
}
#KaloCalendar3 th[colspan="7"]::after
{
   background-color: rgba(135,115,193,0.15);
}
#KaloCalendar3 .calendar-sidebar > .month-list > .calendar-months > li:hover
{
   background-color: #A692E0;
}
#KaloCalendar3 .calendar-sidebar > .month-list > .calendar-months > li.active-month
{
   background-color: #A692E0;
}
#KaloCalendar3 .calendar-sidebar > .calendar-year > button.icon-button > span
{
   border-right: 4px solid #FFFFFF;
   border-bottom: 4px solid #FFFFFF;
}
#KaloCalendar3 button.icon-button > span.chevron-arrow-left
{
   border-right: 6px solid #FFFFFF;
   border-bottom: 6px solid #FFFFFF;
}
#KaloCalendar3 button.icon-button > span.chevron-arrow-right
{
   border-right: 4px solid #FFFFFF;
   border-bottom: 4px solid #FFFFFF;
}
#KaloCalendar3 button.icon-button > span.bars::before, #KaloCalendar3 button.icon-button > span.bars::after,
#KaloCalendar3 button.icon-button > span.bars
{
   background-color: #FFFFFF;
}
</style>
</head>
<body>
<div id="KaloCalendar1_container">
<div id="KaloCalendar1"></div>
</div>
<div id="KaloCalendar2_container">
<div id="KaloCalendar2"></div>
</div>
<div id="KaloCalendar3_container">
<div id="KaloCalendar3"></div>
</div>
<script type="text/javascript">
$(document).ready(function()
{
<?php
   $keys = array('name', 'startdate', 'starttime', 'enddate', 'endtime', 'color', 'url');
   $events_json = '[';
   $events_error = '';
   $id = 1;
   $text = false;
   error_clear_last();
   try
   {
      $handle = @fopen('https://example.org/events.csv', 'r');
      if ($handle !== false)
      {
         $text = @stream_get_contents($handle, 4194305);
         fclose($handle);
      }
   }
   catch (Throwable $error)
   {
      $text = false;
   }
   $reason = error_get_last();
   if (!is_string($text) || ($text === '' && $reason !== null))
   {
      error_log('Kalo Calendar: ' . ($reason ? $reason['message'] : 'the events file cannot be opened'));
      $events_error = 'CSV FILE ERROR';
      $text = '';
   }
   $too_large = strlen($text) > 4194304;
   if ($too_large)
   {
      error_log('Kalo Calendar: ' . 'the events file is larger than 4194304 bytes; the calendar shows the events of its first 4194304 bytes');
      $events_error = 'EVENTS FILE TOO LARGE';
      $text = substr($text, 0, 4194304);
   }
   $mark = substr($text, 0, 2);
   if ($mark === "\xFF\xFE" || $mark === "\xFE\xFF")
   {
      $text = substr($text, 2, (strlen($text) - 2) & ~1);
      if ($mark === "\xFF\xFE")
      {
         $text = preg_replace('/(.)(.)/s', '$2$1', $text);
      }
      if ($text !== '')
      {
         $text = '\\u' . substr(chunk_split(bin2hex($text), 4, '\\u'), 0, -2);
         $text = preg_replace('/\\\\ud[89ab][0-9a-f]{2}(?!\\\\ud[c-f])|(?<!\\\\ud[89ab][0-9a-f]{2})\\\\ud[c-f][0-9a-f]{2}/i', '\\ufffd', $text);
         $text = (string) json_decode('"' . $text . '"');
      }
      if ($too_large)
      {
         $end = max(strrpos($text, "\n"), strrpos($text, "\r"));
         $text = $end === false ? '' : substr($text, 0, $end + 1);
      }
   }
   else
   {
      if ($too_large)
      {
         $end = max(strrpos($text, "\n"), strrpos($text, "\r"));
         $text = $end === false ? '' : substr($text, 0, $end + 1);
      }
      if (substr($text, 0, 3) === "\xEF\xBB\xBF")
      {
         $text = substr($text, 3);
      }
      else if (preg_match('//u', $text) !== 1)
      {
         $text = strtr($text, array(
            "\x80" => "\u{20AC}", "\x81" => "\u{0081}", "\x82" => "\u{201A}", "\x83" => "\u{0192}", "\x84" => "\u{201E}", "\x85" => "\u{2026}", "\x86" => "\u{2020}", "\x87" => "\u{2021}",
            "\x88" => "\u{02C6}", "\x89" => "\u{2030}", "\x8A" => "\u{0160}", "\x8B" => "\u{2039}", "\x8C" => "\u{0152}", "\x8D" => "\u{008D}", "\x8E" => "\u{017D}", "\x8F" => "\u{008F}",
            "\x90" => "\u{0090}", "\x91" => "\u{2018}", "\x92" => "\u{2019}", "\x93" => "\u{201C}", "\x94" => "\u{201D}", "\x95" => "\u{2022}", "\x96" => "\u{2013}", "\x97" => "\u{2014}",
            "\x98" => "\u{02DC}", "\x99" => "\u{2122}", "\x9A" => "\u{0161}", "\x9B" => "\u{203A}", "\x9C" => "\u{0153}", "\x9D" => "\u{009D}", "\x9E" => "\u{017E}", "\x9F" => "\u{0178}",
            "\xA0" => "\u{00A0}", "\xA1" => "\u{00A1}", "\xA2" => "\u{00A2}", "\xA3" => "\u{00A3}", "\xA4" => "\u{00A4}", "\xA5" => "\u{00A5}", "\xA6" => "\u{00A6}", "\xA7" => "\u{00A7}",
            "\xA8" => "\u{00A8}", "\xA9" => "\u{00A9}", "\xAA" => "\u{00AA}", "\xAB" => "\u{00AB}", "\xAC" => "\u{00AC}", "\xAD" => "\u{00AD}", "\xAE" => "\u{00AE}", "\xAF" => "\u{00AF}",
            "\xB0" => "\u{00B0}", "\xB1" => "\u{00B1}", "\xB2" => "\u{00B2}", "\xB3" => "\u{00B3}", "\xB4" => "\u{00B4}", "\xB5" => "\u{00B5}", "\xB6" => "\u{00B6}", "\xB7" => "\u{00B7}",
            "\xB8" => "\u{00B8}", "\xB9" => "\u{00B9}", "\xBA" => "\u{00BA}", "\xBB" => "\u{00BB}", "\xBC" => "\u{00BC}", "\xBD" => "\u{00BD}", "\xBE" => "\u{00BE}", "\xBF" => "\u{00BF}",
            "\xC0" => "\u{00C0}", "\xC1" => "\u{00C1}", "\xC2" => "\u{00C2}", "\xC3" => "\u{00C3}", "\xC4" => "\u{00C4}", "\xC5" => "\u{00C5}", "\xC6" => "\u{00C6}", "\xC7" => "\u{00C7}",
            "\xC8" => "\u{00C8}", "\xC9" => "\u{00C9}", "\xCA" => "\u{00CA}", "\xCB" => "\u{00CB}", "\xCC" => "\u{00CC}", "\xCD" => "\u{00CD}", "\xCE" => "\u{00CE}", "\xCF" => "\u{00CF}",
            "\xD0" => "\u{00D0}", "\xD1" => "\u{00D1}", "\xD2" => "\u{00D2}", "\xD3" => "\u{00D3}", "\xD4" => "\u{00D4}", "\xD5" => "\u{00D5}", "\xD6" => "\u{00D6}", "\xD7" => "\u{00D7}",
            "\xD8" => "\u{00D8}", "\xD9" => "\u{00D9}", "\xDA" => "\u{00DA}", "\xDB" => "\u{00DB}", "\xDC" => "\u{00DC}", "\xDD" => "\u{00DD}", "\xDE" => "\u{00DE}", "\xDF" => "\u{00DF}",
            "\xE0" => "\u{00E0}", "\xE1" => "\u{00E1}", "\xE2" => "\u{00E2}", "\xE3" => "\u{00E3}", "\xE4" => "\u{00E4}", "\xE5" => "\u{00E5}", "\xE6" => "\u{00E6}", "\xE7" => "\u{00E7}",
            "\xE8" => "\u{00E8}", "\xE9" => "\u{00E9}", "\xEA" => "\u{00EA}", "\xEB" => "\u{00EB}", "\xEC" => "\u{00EC}", "\xED" => "\u{00ED}", "\xEE" => "\u{00EE}", "\xEF" => "\u{00EF}",
            "\xF0" => "\u{00F0}", "\xF1" => "\u{00F1}", "\xF2" => "\u{00F2}", "\xF3" => "\u{00F3}", "\xF4" => "\u{00F4}", "\xF5" => "\u{00F5}", "\xF6" => "\u{00F6}", "\xF7" => "\u{00F7}",
            "\xF8" => "\u{00F8}", "\xF9" => "\u{00F9}", "\xFA" => "\u{00FA}", "\xFB" => "\u{00FB}", "\xFC" => "\u{00FC}", "\xFD" => "\u{00FD}", "\xFE" => "\u{00FE}", "\xFF" => "\u{00FF}"));
      }
   }
   if (strpos($text, "\n") === false)
   {
      $text = str_replace("\r", "\n", $text);
   }
   $handle = fopen('php://temp', 'r+');
   fwrite($handle, $text);
   $text = '';
   rewind($handle);
   while (($row = fgetcsv($handle, 0, ',', '"', '')) !== false) 
   {
      if (trim(implode('', $row)) === '')
      {
         continue;
      }
      if ($id > 50000)
      {
         error_log('Kalo Calendar: ' . 'the source holds more than 50000 events; the calendar shows the first 50000');
         $events_error = 'TOO MANY EVENTS';
         break;
      }
      $row = array_pad($row, count($keys), '');
      $event = array();
      foreach ($keys as $i => $key)
      {
         if ($key == 'startdate')
         {
            $startdate = $row[$i];
            $starttime = trim($row[array_search('starttime', $keys)]);
            if (!empty($starttime))
            {
               $startdate .= ' ';
               $startdate .= $starttime;
            }
            $enddate = trim($row[array_search('enddate', $keys)]);
            if (empty($enddate) && !empty(trim($row[array_search('endtime', $keys)])))
            {
               $enddate = trim($row[$i]);
            }
            if (!empty($enddate))
            {
               $date = array();
               $endtime = trim($row[array_search('endtime', $keys)]);
               if (!empty($endtime))
               {
                  $enddate .= ' ';
                  $enddate .= $endtime;
               }
               array_push($date, $startdate);
               array_push($date, $enddate);
            }
            else
            {
               $date = $startdate;
            }
            $event['date'] = $date;
         }
         else
         if ($key != 'startdate' && $key != 'enddate' && $key != 'starttime' && $key != 'endtime')
         {
            $event[$key] = $row[$i];
         }
      }
      if (preg_match('/^(javascript|vbscript|data):/i', preg_replace('/[\x00-\x20]+/', '', $event['url'])))
      {
         $event['url'] = '';
      }
      $event['id'] = $id;
      $event['type'] = 'event';
      $event_json = json_encode($event, JSON_UNESCAPED_SLASHES | JSON_HEX_TAG | JSON_HEX_AMP | JSON_HEX_APOS | JSON_HEX_QUOT | JSON_INVALID_UTF8_SUBSTITUTE);
      if ($event_json !== false)
      {
         $events_json .= ($events_json === '[' ? '' : ',') . $event_json;
      }
      $id++;
   }
   fclose($handle);
   $events_json .= ']';
?>
      var events = <?php echo $events_json; ?>;
<?php if ($events_error !== '') echo "      console.error(\"" . $events_error . "\");\r\n"; ?>
   $('#KaloCalendar1').kaloCalendar({
      firstDayOfWeek: 0,
      sidebarToggler: true,
      eventListToggler: true,
      sidebarDisplayDefault: true,
      eventDisplayDefault: true,
      todayHighlight: false,
      calendarEvents: events
   });
   $('#KaloCalendar1').on('selectEvent', function(event, activeEvent)
   {
      if (activeEvent.url)
      {
         window.location.href = activeEvent.url;
      }
   });
<?php
   $mysql_host = 'localhost';
   $mysql_user = 'user';
   $mysql_password = 'p\'w\\"$x';
   $mysql_database = 'cal';
   $events_json = '[';
   $events_error = '';
   mysqli_report(MYSQLI_REPORT_OFF);
   $db = mysqli_init();
   mysqli_options($db, MYSQLI_OPT_CONNECT_TIMEOUT, 5);
   mysqli_options($db, MYSQLI_OPT_READ_TIMEOUT, 10);
   if (!@mysqli_real_connect($db, $mysql_host, $mysql_user, $mysql_password))
   {
      error_log('Kalo Calendar: ' . 'SQL CONNECTION ERROR: ' . mysqli_connect_error());
      $events_error = 'SQL CONNECTION ERROR';
      $db = false;
   }
   $result = false;
   if ($db)
   {
      mysqli_select_db($db, $mysql_database);
      mysqli_set_charset($db, 'utf8mb4');
      $sql = "SELECT * FROM `events` WHERE WHERE 1 LIMIT 50001";
      $result = mysqli_query($db, $sql);
      if ($result === false)
      {
         error_log('Kalo Calendar: ' . 'SQL QUERY ERROR: ' . mysqli_error($db));
         $events_error = 'SQL QUERY ERROR';
      }
   }
   $id = 1;
   while ($result && ($row = mysqli_fetch_array($result, MYSQLI_ASSOC)))
   {
      if ($id > 50000)
      {
         error_log('Kalo Calendar: ' . 'the source holds more than 50000 events; the calendar shows the first 50000');
         $events_error = 'TOO MANY EVENTS';
         break;
      }
      $startdate = $row['startdate'] ?? '';
      $starttime = trim($row['starttime'] ?? '');
      if (!empty($starttime))
      {
         $startdate .= ' ';
         $startdate .= $starttime;
      }
      $enddate = trim($row['enddate'] ?? '');
      if (empty($enddate) && !empty(trim($row['endtime'] ?? '')))
      {
         $enddate = trim($row['startdate'] ?? '');
      }
      if (!empty($enddate))
      {
         $date = array();
         $endtime = trim($row['endtime'] ?? '');
         if (!empty($endtime))
         {
            $enddate .= ' ';
            $enddate .= $endtime;
         }
         array_push($date, $startdate);
         array_push($date, $enddate);
      }
      else
      {
         $date = $startdate;
      }
      $url = $row['url'] ?? '';
      if (preg_match('/^(javascript|vbscript|data):/i', preg_replace('/[\x00-\x20]+/', '', $url)))
      {
         $url = '';
      }
      $event = array(
      'id' => $id,
      'name' => $row['name'] ?? '',
      'date' => $date,
      'color' => $row['color'] ?? '',
      'url' => $url,
      'type' => 'event');
      $event_json = json_encode($event, JSON_UNESCAPED_SLASHES | JSON_HEX_TAG | JSON_HEX_AMP | JSON_HEX_APOS | JSON_HEX_QUOT | JSON_INVALID_UTF8_SUBSTITUTE);
      if ($event_json !== false)
      {
         $events_json .= ($events_json === '[' ? '' : ',') . $event_json;
      }
      $id++;
   }
   if ($db)
   {
      mysqli_close($db);
   }
   $events_json .= ']';
?>
      var events = <?php echo $events_json; ?>;
<?php if ($events_error !== '') echo "      console.error(\"" . $events_error . "\");\r\n"; ?>
   $('#KaloCalendar2').kaloCalendar({
      firstDayOfWeek: 0,
      sidebarToggler: true,
      eventListToggler: true,
      sidebarDisplayDefault: true,
      eventDisplayDefault: true,
      todayHighlight: false,
      calendarEvents: events
   });
   $('#KaloCalendar2').on('selectEvent', function(event, activeEvent)
   {
      if (activeEvent.url)
      {
         window.location.href = activeEvent.url;
      }
   });
<?php
   $events_json = '[';
   $events_error = '';
   $text = false;
   error_clear_last();
   try
   {
      $handle = @fopen('https://example.org/e.json', 'r');
      if ($handle !== false)
      {
         $text = @stream_get_contents($handle, 4194305);
         fclose($handle);
      }
   }
   catch (Throwable $error)
   {
      $text = false;
   }
   $reason = error_get_last();
   if (!is_string($text) || ($text === '' && $reason !== null))
   {
      error_log('Kalo Calendar: ' . ($reason ? $reason['message'] : 'the events file cannot be opened'));
      $events_error = 'JSON FILE ERROR';
      $text = '';
   }
   $too_large = strlen($text) > 4194304;
   if ($too_large)
   {
      error_log('Kalo Calendar: ' . 'the events file is larger than 4194304 bytes; the calendar shows the events of its first 4194304 bytes');
      $events_error = 'EVENTS FILE TOO LARGE';
      $text = substr($text, 0, 4194304);
   }
   if (substr($text, 0, 3) === "\xEF\xBB\xBF")
   {
      $text = substr($text, 3);
   }
   $length = strlen($text);
   $at = strspn($text, " \t\r\n");
   if ($at < $length && $text[$at] === '[')
   {
      $count = 0;
      $left_out = 0;
      $depth = 0;
      $start = ++$at;
      while ($at < $length && ($at += strcspn($text, '"[]{},', $at)) < $length)
      {
         $c = $text[$at++];
         if ($c === '"')
         {
            while ($at < $length && ($at += strcspn($text, '"\\', $at)) < $length && $text[$at] === '\\')
            {
               $at += 2;
            }
            $at++;
            continue;
         }
         if ($c === '[' || $c === '{')
         {
            $depth++;
            continue;
         }
         if ($depth > 0)
         {
            $depth -= $c === ',' ? 0 : 1;
            continue;
         }
         $element = trim(substr($text, $start, $at - 1 - $start));
         $start = $at;
         if ($element !== '')
         {
            if (++$count > 50000)
            {
               error_log('Kalo Calendar: ' . 'the source holds more than 50000 events; the calendar shows the first 50000');
               $events_error = 'TOO MANY EVENTS';
               break;
            }
            $event = json_decode($element, false, 512, JSON_INVALID_UTF8_SUBSTITUTE);
            if ($event === null && json_last_error() !== JSON_ERROR_NONE)
            {
               $left_out_reason = $left_out++ === 0 ? json_last_error_msg() : $left_out_reason;
            }
            else
            {
               if (is_object($event))
               {
                  unset($event->__proto__);
                  foreach (array('id', 'name', 'date', 'color', 'type', 'url') as $key)
                  {
                     $value = property_exists($event, $key) ? $event->$key : '';
                     if (!is_string($value) && !($key == 'id' && is_int($value)) && !($key == 'date' && is_array($value) && count($value) == 2 && is_string($value[0]) && is_string($value[1])))
                     {
                        $event->$key = '';
                     }
                  }
                  if (isset($event->url))
                  {
                     if (preg_match('/^(javascript|vbscript|data):/i', preg_replace('/[\x00-\x20]+/', '', $event->url)))
                     {
                        $event->url = '';
                     }
                  }
               }
               $event_json = json_encode($event, JSON_UNESCAPED_SLASHES | JSON_HEX_TAG | JSON_HEX_AMP | JSON_HEX_APOS | JSON_HEX_QUOT | JSON_INVALID_UTF8_SUBSTITUTE);
               if ($event_json !== false)
               {
                  $events_json .= ($events_json === '[' ? '' : ',') . $event_json;
               }
               else
               {
                  $left_out_reason = $left_out++ === 0 ? json_last_error_msg() : $left_out_reason;
               }
            }
         }
         if ($c !== ',')
         {
            break;
         }
      }
      if ($left_out > 0)
      {
         error_log('Kalo Calendar: ' . $left_out . ' events of the JSON file are left out, the first as ' . $left_out_reason);
         $events_error = 'JSON FILE ERROR';
      }
   }
   else if ($events_error === '')
   {
      error_log('Kalo Calendar: ' . 'the JSON file does not hold an array of events');
      $events_error = 'JSON FILE ERROR';
   }
   $text = '';
   $events_json .= ']';
?>
   var events = <?php echo $events_json; ?>;
<?php if ($events_error !== '') echo "      console.error(\"" . $events_error . "\");\r\n"; ?>
   $('#KaloCalendar3').kaloCalendar({
      firstDayOfWeek: 0,
      sidebarToggler: true,
      eventListToggler: true,
      sidebarDisplayDefault: true,
      eventDisplayDefault: true,
      todayHighlight: false,
      calendarEvents: events
   });
   $('#KaloCalendar3').on('selectEvent', function(event, activeEvent)
   {
      if (activeEvent.url)
      {
         window.location.href = activeEvent.url;
      }
   });
});
</script>
</body>
</html>
