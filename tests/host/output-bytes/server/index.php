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
   $events = array();
   $id = 1;
   try
   {
      $handle = @fopen('https://example.org/events.csv', 'r');
   }
   catch (Throwable $error)
   {
      $handle = false;
   }
   if ($handle !== false)
   {
      $text = (string) @stream_get_contents($handle);
      fclose($handle);
      $handle = fopen('php://temp', 'r+');
      fwrite($handle, substr($text, 0, 3) === "\xEF\xBB\xBF" ? substr($text, 3) : $text);
      rewind($handle);
   }
   while ($handle !== false && ($row = fgetcsv($handle, 0, ',', '"', '')) !== false) 
   {
      if (trim(implode('', $row)) === '')
      {
         continue;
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
      array_push($events, $event);
      $id++;
   }
   if ($handle !== false)
   {
      fclose($handle);
   }
   $events_json = json_encode($events, JSON_UNESCAPED_SLASHES | JSON_HEX_TAG | JSON_HEX_AMP | JSON_HEX_APOS | JSON_HEX_QUOT | JSON_INVALID_UTF8_SUBSTITUTE);
   if ($events_json === false)
   {
      $events_json = '[]';
   }
?>
      var events = <?php echo $events_json; ?>;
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
   mysqli_report(MYSQLI_REPORT_OFF);
   $db = @mysqli_connect($mysql_host, $mysql_user, $mysql_password);
   $result = false;
   $sql_error = '';
   if ($db)
   {
      mysqli_select_db($db, $mysql_database);
      mysqli_set_charset($db, 'utf8mb4');
      $sql = "SELECT * FROM `events` WHERE WHERE 1";
      $result = mysqli_query($db, $sql);
      if ($result === false)
      {
         $sql_error = 'SQL QUERY ERROR: ' . mysqli_error($db);
         error_log($sql_error);
      }
   }
   else
   {
      error_log('SQL CONNECTION ERROR: ' . mysqli_connect_error());
   }
   $events = array();
   $id = 1;
   while ($result && ($row = mysqli_fetch_array($result, MYSQLI_ASSOC)))
   {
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
      $events[] = $event;
      $id++;
   }
   if ($db)
   {
      mysqli_close($db);
   }
   $events_json = json_encode($events, JSON_UNESCAPED_SLASHES | JSON_HEX_TAG | JSON_HEX_AMP | JSON_HEX_APOS | JSON_HEX_QUOT | JSON_INVALID_UTF8_SUBSTITUTE);
   if ($events_json === false)
   {
      $events_json = '[]';
   }
?>
      var events = <?php echo $events_json; ?>;
<?php if ($sql_error !== '') echo "      console.error(\"SQL QUERY ERROR\");\r\n"; ?>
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
   try
   {
      $events_json = @file_get_contents('https://example.org/e.json');
   }
   catch (Throwable $error)
   {
      $events_json = false;
   }
   if (is_string($events_json) && substr($events_json, 0, 3) === "\xEF\xBB\xBF")
   {
      $events_json = substr($events_json, 3);
   }
   $events = is_string($events_json) ? json_decode($events_json, false, 512, JSON_INVALID_UTF8_SUBSTITUTE) : null;
   if (!is_array($events))
   {
      $events = array();
   }
   foreach ($events as $event)
   {
      if (!is_object($event))
      {
         continue;
      }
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
   $events_json = json_encode($events, JSON_UNESCAPED_SLASHES | JSON_HEX_TAG | JSON_HEX_AMP | JSON_HEX_APOS | JSON_HEX_QUOT | JSON_INVALID_UTF8_SUBSTITUTE);
   if ($events_json === false)
   {
      $events_json = '[]';
   }
?>
   var events = <?php echo $events_json; ?>;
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
